#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "grid/GrilleAGGIR.h"

namespace gridtest {

inline constexpr ColonneCase NFP = ColonneCase::nefaitpas;
inline constexpr ColonneCase S = ColonneCase::spontanement;
inline constexpr ColonneCase T = ColonneCase::totalement;
inline constexpr ColonneCase Co = ColonneCase::correctement;
inline constexpr ColonneCase H = ColonneCase::habituellement;
inline constexpr ColonneCase AP = ColonneCase::aucunpb;

struct Change {
    ColonneCase colonne;
    bool coche;
};

inline std::string str(const QString& s) { return s.toStdString(); }

// The six boxes of a row as "NSTCHA", a dot for each box not ticked.
inline std::string rowBoxes(const GrilleAGGIR& g, int ligne)
{
    static const char kLettres[] = "NSTCHA";
    std::string out;
    for (int c = 0; c < grid::kColumnCount; ++c) out += g.box(grid::kColumns[c], ligne) ? kLettres[c] : '.';
    return out;
}

inline void apply(GrilleAGGIR& g, int ligne, const std::vector<Change>& changes)
{
    for (const Change& ch : changes) g.setBox(ch.colonne, ligne, ch.coche);
}

// Codes a blank row to a level the way a user would: A by "Aucun adverbe ne pose pb", B by one
// adverb, C by "NE FAIT PAS"; any other letter leaves it blank.
inline void codeRow(GrilleAGGIR& g, int ligne, char niveau)
{
    switch (niveau) {
        case 'A':
            g.setBox(AP, ligne, true);
            break;
        case 'B':
            g.setBox(S, ligne, true);
            break;
        case 'C':
            g.setBox(NFP, ligne, true);
            break;
        default:
            break;
    }
}

// Every row of the variable at the same level gives the variable that level, whatever its rule.
inline void codeVariable(GrilleAGGIR& g, int variable, char niveau)
{
    const grid::VariableRows& v = grid::kVariables[variable];
    for (int ligne = v.firstRow; ligne < v.firstRow + v.rowCount; ++ligne) codeRow(g, ligne, niveau);
}

// Codes a blank grid: every variable at A but those listed.
inline void codeGrid(GrilleAGGIR& g, const std::map<int, char>& niveaux)
{
    for (int v = 0; v < grid::kVariableCount; ++v) {
        const auto it = niveaux.find(v);
        codeVariable(g, v, it == niveaux.end() ? 'A' : it->second);
    }
}

// Records what the observers report, in order, as short texts.
struct Journal {
    std::vector<std::string> lignes;

    void attach(GrilleAGGIR& g)
    {
        static const char kLettres[] = "NSTCHA";
        g.onBoxChanged = [this](ColonneCase c, int ligne, bool coche) {
            lignes.push_back(std::string("box ") + kLettres[static_cast<int>(c)] + " " +
                             std::to_string(ligne) + (coche ? " 1" : " 0"));
        };
        g.onNivo1Changed = [this](int ligne, const QString& n) {
            lignes.push_back("nivo1 " + std::to_string(ligne) + " '" + str(n) + "'");
        };
        g.onNivo2Changed = [this](int variable, const QString& n) {
            lignes.push_back("nivo2 " + std::to_string(variable) + " '" + str(n) + "'");
        };
        g.onGIRChanged = [this](const QString& gir) { lignes.push_back("GIR '" + str(gir) + "'"); };
    }
};

// The window's side of the three-adverb question, scripted: answers from a queue, records the
// rows asked about, and fails on a question it has no answer for or on answers left unused.
struct Questions {
    std::deque<bool> reponses;  // true: "Oui", false: "Non"
    std::vector<int> posees;
    Journal* journal = nullptr;

    void attach(GrilleAGGIR& g)
    {
        g.onCheck3Adv = [this](int ligne) {
            posees.push_back(ligne);
            if (journal) journal->lignes.push_back("question " + std::to_string(ligne));
            if (reponses.empty()) {
                ADD_FAILURE() << "unexpected three-adverb question on row " << ligne;
                return true;
            }
            const bool oui = reponses.front();
            reponses.pop_front();
            return oui;
        };
    }

    ~Questions() { EXPECT_TRUE(reponses.empty()) << reponses.size() << " answer(s) left unused"; }
};

}  // namespace gridtest
