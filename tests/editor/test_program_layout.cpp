// The programming window's layout holds still: hiding and showing controls as the mode, the
// input kind and the output type change moves nothing that stays visible.
#include "program_fixture.h"

#include <QApplication>
#include <QMap>
#include <QScrollBar>

namespace {

class ProgramLayout : public LoadedProgramFixture {
protected:
    void SetUp() override
    {
        LoadedProgramFixture::SetUp();
        p->resize(p->sizeHint());
        p->show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Where each control that shows now stands, relative to the window.
    QMap<QString, QRect> visibleGeometry() const
    {
        QMap<QString, QRect> places;
        const std::initializer_list<std::pair<const char *, QWidget *>> controls = {
            {"Frame3", p->Frame3},   {"Frame6", p->Frame6},     {"Command1", p->Command1},
            {"Frame8", p->Frame8},   {"RichTextBox1", p->RichTextBox1},
            {"Strumento", p->Strumento}, {"Frame1", p->Frame1}, {"CtlRangeIn", p->CtlRangeIn},
            {"Vuscite", p->Vuscite}, {"CtlRangeOut", p->CtlRangeOut}, {"Ranges", p->Ranges},
            {"Label5", p->Label5},   {"SmChk", p->SmChk},       {"Unitadimisura", p->Unitadimisura},
            {"display", p->display}, {"ProgressBar1", p->ProgressBar1},
        };
        for (const auto &[name, w] : controls)
            if (w->isVisible())
                places.insert(QString::fromLatin1(name), QRect(w->mapTo(p, QPoint(0, 0)), w->size()));
        return places;
    }

    // With TARVION_SCREENSHOTS set to a folder, each state checked is also saved there as a
    // picture, for a look by eye (under Xvfb, say).
    void shoot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("TARVION_SCREENSHOTS");
        if (!folder.isEmpty())
            p->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The controls visible both before and after stand where they stood.
    static void expectUnmoved(const QMap<QString, QRect> &before, const QMap<QString, QRect> &after)
    {
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.contains(it.key())) {
                EXPECT_EQ(before[it.key()], it.value()) << it.key().toStdString();
            }
        }
    }
};

TEST_F(ProgramLayout, SwitchingModeKindAndOutputMovesNothingVisible)
{
    p->Modo->at(1)->setValue(true);
    settle();
    const QMap<QString, QRect> programMode = visibleGeometry();
    ASSERT_TRUE(programMode.contains(QStringLiteral("Strumento")));

    for (int kind = 0; kind < p->Strumento->ListCount(); ++kind) {
        SCOPED_TRACE(kind);
        p->Strumento->setListIndex(kind);
        settle();
        shoot(QStringLiteral("program-kind%1").arg(kind));
        expectUnmoved(programMode, visibleGeometry());
        for (int output = 0; output < p->Vuscite->ListCount(); ++output) {
            p->Vuscite->setListIndex(output);
            settle();
            expectUnmoved(programMode, visibleGeometry());
        }
    }

    p->Modo->at(0)->setValue(true);
    settle();
    const QMap<QString, QRect> measureMode = visibleGeometry();
    shoot(QStringLiteral("measure"));
    ASSERT_TRUE(measureMode.contains(QStringLiteral("display")));
    expectUnmoved(programMode, measureMode);
    p->Modo->at(1)->setValue(true);
    settle();
    expectUnmoved(measureMode, visibleGeometry());
}

TEST_F(ProgramLayout, TheDeviceBoxShowsItsThreeLinesWithoutAScrollBar)
{
    p->txtMod->setText(QStringLiteral("line one\r\nline two\r\nline three"));
    settle();
    EXPECT_FALSE(p->txtMod->verticalScrollBar()->isVisible());
}

} // namespace
