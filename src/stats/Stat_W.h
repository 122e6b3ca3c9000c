#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Window.h"

class QPainter;

namespace platform {
class CheckBox;
class Label;
class ListBox;
class PopupMenu;
class PushButton;
class TabPanel;
class TextField;
}  // namespace platform

// The statistics dashboard: the 79 figures of the whole database for one date, the GMP,
// and their export to a file or the clipboard. The figures are computed without a window
// (StatFigures); the window only shows them.
class Stat_W : public platform::Window {
    Q_OBJECT
public:
    static Stat_W* Instance() { return platform::Window::instance<Stat_W>(); }

    // Controls, in the order they are made.
    platform::TabPanel* TabPanel1() const;
    platform::Label* StaticText7() const;
    platform::ListBox* ListeGeneraleLB() const;
    platform::PushButton* FermerPB() const;
    platform::PushButton* ExportExcelPB() const;
    platform::TextField* DateLastGrilleEF() const;
    platform::PushButton* PushButton5() const;
    platform::CheckBox* ValNulCB() const;
    platform::PushButton* CopyPB() const;
    platform::PopupMenu* MenuChoixMD() const;
    platform::Label* StaticText1() const;
    platform::Label* StaticText8() const;
    platform::Label* GMPST() const;

    // Handlers
    bool ListeGeneraleLB_CellBackgroundPaint(platform::ListBox* control, QPainter& g, int32_t row,
                                             int32_t column, QSize size);
    void FermerPB_Action(platform::PushButton* control);
    void FermerPB_Open(platform::PushButton* control);
    void ExportExcelPB_Action(platform::PushButton* control);
    void ExportExcelPB_Open(platform::PushButton* control);
    void DateLastGrilleEF_Open(platform::TextField* control);
    void DateLastGrilleEF_LostFocus(platform::TextField* control);
    void PushButton5_Action(platform::PushButton* control);
    void PushButton5_Open(platform::PushButton* control);
    void ValNulCB_Action(platform::CheckBox* control);
    void CopyPB_Action(platform::PushButton* control);
    void CopyPB_Open(platform::PushButton* control);
    void MenuChoixMD_Open(platform::PopupMenu* control);
    void StaticText1_Open(platform::Label* control);
    bool StaticText1_MouseDown(platform::Label* control, int32_t x, int32_t y);
    void StaticText8_Open(platform::Label* control);
    void GMPST_Open(platform::Label* control);

    // Writes the count of a whole-database row; without a count (its query failed) shows
    // the failure instead and answers false.
    bool AssigneListe(const std::optional<int32_t>& count, int32_t row);
    // Computes every figure for the date in the field and shows them.
    void RempliListe();
    // Writes a value cell: empty for a zero unless "Voir les valeurs nulles" is ticked.
    void AssigneListe2(int32_t row, int32_t value);
    // The figures as text, in the layout chosen in MenuChoixMD.
    QString ExportText() const;

    // When the database's file is no longer the one opened (replaced, moved, written by another
    // program), says so and shows no figure any more; answers whether it did.
    bool FiguresLost(const QString& lost);
    // Says that the figures could not be computed (`what`), why, and which figures the window still
    // shows, if any.
    void FiguresFailed(const QString& what);

    // The date (DD/MM/YYYY) the figures shown were computed for; the export names it.
    QString figuresDate() const { return figuresDate_; }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    QString figuresDate_;
};
