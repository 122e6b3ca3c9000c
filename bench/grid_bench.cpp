// Time to code a whole grid, box by box, with every rule, level and GIR recomputation that the
// clicks cause; and time to load a stored grid (144 box changes, question silenced).

#include <chrono>
#include <cstdio>
#include <string>

#include "grid/GrilleAGGIR.h"

namespace {

using Clock = std::chrono::steady_clock;

// A user's coding: a mix of "NE FAIT PAS" (the deepest nesting), single and triple adverbs
// (the question answered "Oui"), "Aucun adverbe" over adverbs, and the institution preset.
void codeAsAUser(GrilleAGGIR& g)
{
    for (int ligne = 0; ligne < grid::kRowCount; ++ligne) {
        switch (ligne % 4) {
            case 0:
                g.setBox(ColonneCase::nefaitpas, ligne, true);
                break;
            case 1:
                g.setBox(ColonneCase::spontanement, ligne, true);
                break;
            case 2:
                g.setBox(ColonneCase::spontanement, ligne, true);
                g.setBox(ColonneCase::totalement, ligne, true);
                g.setBox(ColonneCase::habituellement, ligne, true);
                break;
            default:
                g.setBox(ColonneCase::correctement, ligne, true);
                g.setBox(ColonneCase::aucunpb, ligne, true);
                break;
        }
    }
    g.PatADomMD_Change(1);
}

// The stored texts' order: rows in order, the six boxes of a row in column order.
void load(GrilleAGGIR& g, const bool (&stored)[grid::kRowCount][grid::kColumnCount])
{
    for (int ligne = 0; ligne < grid::kRowCount; ++ligne) {
        for (int c = 0; c < grid::kColumnCount; ++c) g.setBox(grid::kColumns[c], ligne, stored[ligne][c]);
    }
}

template <typename F>
double microsecondsPerRun(int runs, F&& run)
{
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) run();
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    return elapsed.count() / runs;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::stoi(argv[1]) : 20000;

    // Observers installed, as the window installs them, so their calls are counted in.
    long reports = 0;
    std::size_t checksum = 0;
    auto install = [&](GrilleAGGIR& g) {
        g.onBoxChanged = [&](ColonneCase, int, bool) { ++reports; };
        g.onNivo1Changed = [&](int, const QString&) { ++reports; };
        g.onNivo2Changed = [&](int, const QString&) { ++reports; };
        g.onGIRChanged = [&](const QString& gir) { checksum += gir.size(); };
        g.onCheck3Adv = [](int) { return true; };
    };

    const double coding = microsecondsPerRun(runs, [&] {
        GrilleAGGIR g;
        install(g);
        codeAsAUser(g);
        checksum += g.GIRST().size();
    });

    GrilleAGGIR reference;
    install(reference);
    codeAsAUser(reference);
    bool stored[grid::kRowCount][grid::kColumnCount];
    for (int ligne = 0; ligne < grid::kRowCount; ++ligne) {
        for (int c = 0; c < grid::kColumnCount; ++c)
            stored[ligne][c] = reference.box(grid::kColumns[c], ligne);
    }

    const double loading = microsecondsPerRun(runs, [&] {
        GrilleAGGIR g;
        install(g);
        g.stopcontrol = [] { return true; };
        load(g, stored);
        checksum += g.GIRST().size();
    });

    std::printf("GIR of the coded grid: %s\n", qPrintable(reference.GIRST()));
    std::printf("coding a whole grid as a user: %.2f us per grid (%d grids)\n", coding, runs);
    std::printf("loading a stored grid: %.2f us per grid (%d grids)\n", loading, runs);
    std::printf("(%ld reports, checksum %zu)\n", reports, checksum);
    return 0;
}
