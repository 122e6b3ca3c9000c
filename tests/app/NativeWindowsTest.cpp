#include <QApplication>
#include <QWidget>

#include "coherence/Alerte1_W.h"
#include "coherence/Alerte2_W.h"
#include "coherence/Alerte3_W.h"
#include "coherence/Alerte4_W.h"
#include "form/Window1.h"
#include "patients/RechercheW.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "support/AppFixture.h"
#include "support/ModalAnswerer.h"
#include "support/NativeControls.h"
#include "support/ProgramWindows.h"
#include "support/RealUi.h"

namespace {

class NativeWindows : public AppFixture {
protected:
    // Each control that is a native window of its own, with the moment it was found.
    void look(const QString& when)
    {
        for (const QString& name : nativeControls()) {
            if (seen.contains(name)) continue;
            seen << name;
            found << when + QStringLiteral(": ") + name;
        }
    }

    template <class A>
    void showAlert(Window1* evaluation, const QString& name)
    {
        AlerteWindow::Check checked(evaluation);
        ModalAnswerer<AlerteWindow> answer([&](AlerteWindow* alert) {
            look(name);
            alert->PushButton1()->push();
        });
        platform::Ui::current().showModal(A::Instance(), platform::Modality::Application, evaluation);
        EXPECT_EQ(answer.answered(), 1) << qPrintable(name);
    }

    QStringList found;
    QStringList seen;
};

}  // namespace

// Qt makes every child of a window's parent a native window once that window is made native:
// windows made later under that parent then get a half-made handle that a close never reaches.
// No control of the program is ever a native window, whatever was shown before: the evaluation
// window over the patient file, the alert windows over it, the floating guide beside it, twice
// over, then every other window of the program.
TEST_F(NativeWindows, NoControlIsEverANativeWindow)
{
    ASSERT_TRUE(startApp());
    RealUi real;
    RechercheW* patients = RechercheW::Instance();
    patients->showWindow();
    QApplication::processEvents();
    for (int round = 1; round <= 2; ++round) {
        const QString when = QStringLiteral("round %1, ").arg(round);
        ModalAnswerer<Window1> inEvaluation([&](Window1* evaluation) {
            look(when + QStringLiteral("evaluation window"));
            showAlert<Alerte1_W>(evaluation, when + QStringLiteral("Alerte1_W"));
            showAlert<Alerte2_W>(evaluation, when + QStringLiteral("Alerte2_W"));
            showAlert<Alerte3_W>(evaluation, when + QStringLiteral("Alerte3_W"));
            showAlert<Alerte4_W>(evaluation, when + QStringLiteral("Alerte4_W"));
            evaluation->AideFlottantCB()->setValue(true);
            evaluation->VariableST_MouseEnter(evaluation->VariableST(0));
            QApplication::processEvents();
            look(when + QStringLiteral("floating guide"));
            evaluation->QuitPB()->push();
        });
        patients->PushButton2()->push();  // a new patient, in the evaluation window shown modally
        EXPECT_EQ(inEvaluation.answered(), 1);
        QApplication::processEvents();
        look(when + QStringLiteral("after the evaluation window"));
    }
    for (const ProgramWindow& window : programWindows()) {
        window.open();
        QApplication::processEvents();
        look(QString::fromLatin1(window.name));
    }
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}
