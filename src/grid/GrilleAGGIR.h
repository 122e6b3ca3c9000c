#pragma once

#include <QString>
#include <array>
#include <functional>

#include "grid/GridTables.h"

// The coding of one evaluation: the six boxes of the 24 rows, the level of each row and of each
// variable ("A", "B", "C" or "" while not coded) and the GIR text ("" until all 17 variables are
// coded, else "1" to "4", "5A" to "6C").
//
// Every change of a box runs its column's rule at once, nested inside the change: the rule keeps
// the row consistent (possibly changing other boxes of the row, whose rules run in turn) and then
// recomputes the row level, its variable's level and the GIR. Only that row, that variable and
// the GIR are recomputed.
class GrilleAGGIR {
public:
    GrilleAGGIR() = default;

    // Stores the value; when it differs from the current one, reports it and runs the column's
    // rule. Setting a box to the value it holds does nothing. Rows outside 0..23 are ignored.
    void setBox(ColonneCase colonne, int ligne, bool coche);

    bool box(ColonneCase colonne, int ligne) const;
    QString nivo1ST(int ligne) const;
    QString nivo2ST(int variable) const;
    QString GIRST() const;
    // True exactly while a GIR is shown: the window then shows "Vérifier le codage" and enables
    // "Enregistrer et fermer".
    bool girShown() const;
    bool PasCheck3Adv() const;

    // The home/institution pop-up changed to the item at `index` (1: institution).
    void PatADomMD_Change(int index);

    // Texts of the three-adverb question, for the window that asks it.
    static QString Check3AdvMessage();
    static QString Check3AdvExplication();

    // Observers, called as each value changes, in the order the nested rules produce. They mirror
    // the grid on the window and must not feed the change back.
    std::function<void(ColonneCase, int ligne, bool coche)> onBoxChanged;
    std::function<void(int ligne, const QString& niveau)> onNivo1Changed;
    std::function<void(int variable, const QString& niveau)> onNivo2Changed;
    // Called once per GIR computation that changes the text; girShown() follows the text.
    std::function<void(const QString& gir)> onGIRChanged;

    // The three-adverb question, installed by the window: returns true for "Oui" (the three
    // adverbs stay), false for "Non" (the row's adverbs are unticked). Without it nothing is asked.
    std::function<bool(int ligne)> onCheck3Adv;
    // Read before anything else by the question: true while it must stay silent (the window reads
    // the application's stopcontrol, raised while a stored evaluation is loaded).
    std::function<bool()> stopcontrol;

protected:
    // Called by the rules only; protected so that tests can reach them.
    void verifnivo1(int ligne);
    void verifnivo2(int ligne);
    void CalculGIR();
    void AddLettreGIR56();
    void Check3Adv(int ligne);

private:
    // Levels are held as one character: 0 (not coded), 'A', 'B' or 'C'.
    using Level = char;

    void nefaitpascb_Action(int ligne);
    void spontanementcb_Action(int ligne);
    void totalementcb_Action(int ligne);
    void correctementcb_Action(int ligne);
    void habituellementcb_Action(int ligne);
    void aucunpbcb_Action(int ligne);
    void adverbAction(ColonneCase colonne, int ligne);

    bool& boxAt(ColonneCase colonne, int ligne);
    bool boxAt(ColonneCase colonne, int ligne) const;
    int tickedAdverbs(int ligne) const;
    Level variableLevel(int variable) const;
    int rank() const;

    static bool isValidRow(int ligne) { return ligne >= 0 && ligne < grid::kRowCount; }
    static QString levelText(Level niveau);

    std::array<std::array<bool, grid::kRowCount>, grid::kColumnCount> boxes_{};
    std::array<Level, grid::kRowCount> nivo1ST_{};
    std::array<Level, grid::kVariableCount> nivo2ST_{};
    QString GIRST_;
    bool PasCheck3Adv_ = false;
};
