// Configuration documents against the programming window: save and open round trips, the
// dialogs they ask, the documents an open refuses, the save prompt and the file name.
#include "document_fixture.h"

#include "editor/perpunti.h"
#include "link_ui/video.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "shell/document_record.h"
#include "shell/documents.h"
#include "support/reads_as_another_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <tuple>

using platform::AnswerCancel;
using platform::AnswerNo;
using platform::AnswerYes;
using platform::ButtonsYesNoCancel;
using platform::IconExclamation;
using platform::IconQuestion;

namespace {

QString num(double v)
{
    return QString::number(v, 'g', 17);
}

class Documents : public DocumentFixture {
protected:
    // Everything of the window and the shared state that a document restores, as text.
    QStringList snapshot() const
    {
        const auto &ed = state::editor();
        QStringList s;
        const int kind = p->Strumento->ListIndex();
        s << "kind " + QString::number(kind);
        if (kind == 0)
            s << "Tipo " + QString::number(p->Tipo->ListIndex()) << "Giunto " + QString::number(p->Giunto[0]->Value());
        if (kind == 1)
            s << "pt " + QString::number(p->pt->ListIndex()) << "fili " + QString::number(p->fili->ListIndex());
        if (kind == 4)
            s << "fili " + QString::number(p->fili->ListIndex());
        if (kind == 2)
            s << "TypePot " + QString::number(p->TypePot->ListIndex());
        if (kind == 0 || kind == 1)
            s << "Linear " + QString::number(p->Linear->Value());
        s << "Centigradi " + QString::number(p->Centigradi) << "Label5 " + p->Label5->Caption();
        s << "Slider3 " + QString::number(p->Slider3->Value()) << "Slider4 " + QString::number(p->Slider4->Value());
        s << "AdjMax " + p->AdjMax->Text() << "AdjMin " + p->AdjMin->Text();
        s << "in " + p->CtlRangeIn->TextMinP() + " .. " + p->CtlRangeIn->TextMaxP();
        s << "Vuscite " + QString::number(p->Vuscite->ListIndex());
        s << "out " + p->CtlRangeOut->TextMinP() + " .. " + p->CtlRangeOut->TextMaxP();
        s << "BreakDown " + QString::number(p->BreakDown()) << "Label9 " + p->Label9->Caption();
        s << "mA4_20 " + QString::number(p->mA4_20) << "Label15 " + p->Label15->Caption();
        s << "SmChk " + QString::number(p->SmChk->Value()) << "Filtro " + QString::number(ed.Filtro_Attivo);
        s << "trips " + num(ed.tripPoints.Soglia1_Alta) + " " + num(ed.tripPoints.Soglia1_Bassa) + " "
                 + num(ed.tripPoints.Soglia2_Alta) + " " + num(ed.tripPoints.Soglia2_Bassa) + " "
                 + num(ed.Ritardo_Soglie) + " " + QString::number(ed.Modo_Soglie);
        s << "Custom " + QString::number(p->Custom->Value())
          << "Ingresso_Custom " + QString::number(ed.Ingresso_Custom);
        if (ed.Ingresso_Custom) {
            s << "Num_Punti " + QString::number(ed.Num_Punti) << "Punto_Aggiunto " + QString::number(ed.Punto_Aggiunto)
              << "Ultimo_Punto " + QString::number(ed.Ultimo_Punto)
              << "Num_Punti_Giunto " + QString::number(ed.Num_Punti_Giunto);
            for (int i = 0; i < ed.Num_Punti; ++i)
                s << QStringLiteral("point %1: %2 %3").arg(i).arg(num(ed.Punti_Fisico[i]), num(ed.Punti_Ingresso[i]));
            for (int i = 0; i < ed.Num_Punti_Giunto; ++i)
                s << QStringLiteral("junction %1: %2 %3")
                         .arg(i)
                         .arg(num(ed.Giunto_Fisico[i]), num(ed.Giunto_Ingresso[i]));
        }
        return s;
    }

    // A fresh window, and shared values that a document must bring back.
    void freshWindow()
    {
        ProgramForm().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p = &load();
        auto &ed = state::editor();
        ed.Punti_Fisico.fill(0);
        ed.Punti_Ingresso.fill(0);
        ed.Giunto_Fisico.fill(0);
        ed.Giunto_Ingresso.fill(0);
        ed.Num_Punti = ed.Num_Punti_Giunto = ed.Ultimo_Punto = 0;
        ed.Punto_Aggiunto = ed.Ingresso_Custom = ed.Filtro_Attivo = false;
        ed.tripPoints.Soglia1_Alta = ed.tripPoints.Soglia1_Bassa = ed.tripPoints.Soglia2_Alta =
            ed.tripPoints.Soglia2_Bassa = ed.Ritardo_Soglie = 0;
        ed.Modo_Soglie = 0;
    }

    // The tables as the points dialog's OK leaves them for n user points (and m junction
    // points), the extrapolated point included when n is even.
    void customTables(std::initializer_list<std::pair<float, float>> points,
                      std::initializer_list<std::pair<float, float>> junction)
    {
        auto &ed = state::editor();
        int i = 0;
        for (const auto &[f, v] : points) {
            ed.Punti_Fisico[i] = f;
            ed.Punti_Ingresso[i] = v;
            ++i;
        }
        const int n = i;
        ed.Punto_Aggiunto = n % 2 == 0;
        if (ed.Punto_Aggiunto) {
            ed.Punti_Fisico[n] =
                float(ed.Punti_Fisico[n - 1] + (double(ed.Punti_Fisico[n - 1]) - ed.Punti_Fisico[0]) / 40);
            ed.Punti_Ingresso[n] =
                float(ed.Punti_Ingresso[n - 1] + (double(ed.Punti_Ingresso[n - 1]) - ed.Punti_Ingresso[0]) / 40);
        }
        ed.Num_Punti = int16_t(n + (ed.Punto_Aggiunto ? 1 : 0));
        ed.Ultimo_Punto = int16_t(ed.Num_Punti - 1);
        i = 0;
        for (const auto &[f, v] : junction) {
            ed.Giunto_Fisico[i] = f;
            ed.Giunto_Ingresso[i] = v;
            ++i;
        }
        ed.Num_Punti_Giunto = int16_t(i);
        ed.Ultimo_Punto_Giunto = int16_t(i - 1);
        ed.Ingresso_Custom = true;
        p->Custom->setValue(1);
        // The range boxes get the first and the last user point, as the dialog's OK gives them.
        p->CtlRangeIn->setTextMinP(ed.Punti_Fisico[0]);
        p->CtlRangeIn->setTextMaxP(ed.Punti_Fisico[size_t(n - 1)]);
    }

    void open(const QString &path)
    {
        dialogs->answerFile(path);
        openDocument();
    }

    // An open that showed one box, `text`, and left the window (as `before` shows it), its
    // modified flag, the document's name ("DfLt0003.Q58") and its record as they were.
    void expectOneRefusal(const QString &text, const QStringList &before,
                          const decltype(state::ShellState::Dati_File) &record)
    {
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text.toStdString(), text.toStdString());
        EXPECT_EQ(dialogs->boxes()[0].style, IconExclamation);
        EXPECT_EQ(dialogs->boxes()[0].title, QStringLiteral("Tarvion 3.06"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(state::editor().Dati_Modificati);
        EXPECT_EQ(state::shell().File_Corrente, QStringLiteral("DfLt0003.Q58"));
        EXPECT_EQ(state::shell().Dati_File, record);
    }
};

int16_t i16At(const QByteArray &b, int offset)
{
    int16_t v;
    std::memcpy(&v, b.constData() + offset, 2);
    return v;
}

} // namespace

TEST_F(Documents, SavedDocumentOpensToTheSameWindow)
{
    struct Case {
        const char *name;
        std::function<void(Program &)> setUp;
    };
    const std::vector<Case> cases = {
        {"thermocouple J in °F, external junction, voltage output, reverse, break low, filter",
         [](Program &w) {
             w.Strumento->setListIndex(0);
             w.Tipo->setListIndex(1);
             w.Giunto[0]->setValue(0);
             w.Linear->setValue(1);
             w.umis_Click();
             w.CtlRangeIn->setTextMaxP(QStringLiteral("500"));
             w.CtlRangeIn->setTextMinP(QStringLiteral("-10.5"));
             w.Slider3->setValue(-23);
             w.Slider4->setValue(17);
             w.Vuscite->setListIndex(1);
             w.CtlRangeOut->setTextMaxP(QStringLiteral("10"));
             w.CtlRangeOut->setTextMinP(QStringLiteral("2"));
             w.BrkOnOff_Click();
             w.ExitVers_Click();
             w.SmChk->setValue(1);
         }},
        {"RTD Ni100 with four wires",
         [](Program &w) {
             w.Strumento->setListIndex(1);
             w.pt->setListIndex(2);
             w.fili->setListIndex(2);
             w.CtlRangeIn->setTextMaxP(QStringLiteral("150"));
             w.CtlRangeIn->setTextMinP(QStringLiteral("-50"));
         }},
        {"RTD Pt1000 in °F with linearisation",
         [](Program &w) {
             w.Strumento->setListIndex(1);
             w.pt->setListIndex(1);
             w.fili->setListIndex(0);
             w.Linear->setValue(1);
             w.umis_Click();
         }},
        {"potentiometer, third range",
         [](Program &w) {
             w.Strumento->setListIndex(2);
             w.TypePot->setListIndex(2);
             w.CtlRangeIn->setTextMaxP(QStringLiteral("90"));
             w.CtlRangeIn->setTextMinP(QStringLiteral("10"));
         }},
        {"voltage",
         [](Program &w) {
             w.Strumento->setListIndex(3);
             w.CtlRangeIn->setTextMaxP(QStringLiteral("75.25"));
             w.CtlRangeIn->setTextMinP(QStringLiteral("-5"));
             w.Slider4->setValue(-50);
         }},
        // A read shows a regulator beyond the slider's end in its box, the slider at its end.
        {"regulators beyond the sliders' ends, as a read shows them",
         [](Program &w) {
             w.Slider3->setValue(50);
             w.AdjMax->setText(QStringLiteral("12.8"));
             w.Slider4->setValue(-50);
             w.AdjMin->setText(QStringLiteral("-5.3"));
         }},
        {"resistance",
         [](Program &w) {
             w.Strumento->setListIndex(4);
             w.CtlRangeIn->setTextMaxP(QStringLiteral("1500"));
         }},
        {"resistance with four wires",
         [](Program &w) {
             w.Strumento->setListIndex(4);
             w.fili->setListIndex(2);
         }},
        {"resistance with two wires",
         [](Program &w) {
             w.Strumento->setListIndex(4);
             w.fili->setListIndex(0);
             w.CtlRangeIn->setTextMaxP(QStringLiteral("400"));
         }},
        {"current with trips",
         [](Program &w) {
             w.Strumento->setListIndex(5);
             auto &ed = state::editor();
             ed.tripPoints.Soglia1_Alta = 15.5f;
             ed.tripPoints.Soglia1_Bassa = 14.25f;
             ed.tripPoints.Soglia2_Alta = 8;
             ed.tripPoints.Soglia2_Bassa = 6.125f;
             ed.Ritardo_Soglie = 40;
             ed.Modo_Soglie = 0x06;
         }},
        {"custom thermocouple, four points and three junction points",
         [this](Program &w) {
             w.Strumento->setListIndex(0);
             w.Tipo->setListIndex(5);
             customTables({{0, 0}, {10, 1.5f}, {20, 3}, {100, 4}}, {{0, 0}, {25, 1}, {50, 2.5f}});
         }},
        {"custom RTD, five points, in °F",
         [this](Program &w) {
             w.Strumento->setListIndex(1);
             w.umis_Click();
             customTables({{-40, 80}, {0, 100}, {50, 119.4f}, {100, 138.5f}, {212, 180.25f}}, {});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        c.setUp(*p);
        const QStringList before = snapshot();
        const QString path = doc(QStringLiteral("case.Q58"));
        saveAs(path);
        EXPECT_EQ(bytes(path).size(), 671);

        freshWindow();
        ASSERT_NE(snapshot(), before);
        state::editor().Dati_Modificati = true;
        open(path);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_FALSE(state::editor().Dati_Modificati);
        EXPECT_EQ(state::shell().File_Corrente, path);
        dialogs->clear();
    }
}

TEST_F(Documents, OpenAddsTheExtrapolatedPointOfAnEvenCount)
{
    auto &ed = state::editor();
    p->Strumento->setListIndex(3);
    customTables({{0, 0}, {10, 1.5f}, {20, 3}, {100, 4}}, {});
    const QString path = doc(QStringLiteral("even.Q58"));
    saveAs(path);
    const QByteArray saved = bytes(path);
    EXPECT_EQ(i16At(saved, 36), -1);
    EXPECT_EQ(i16At(saved, 38), 4); // the user's count, without the extrapolated point
    // The appended point in the slot after the user's, marked so at offset 24.
    double fifth[2];
    std::memcpy(fifth, saved.constData() + 42 + 4 * 16, 16);
    EXPECT_EQ(fifth[0], double(102.5f));
    EXPECT_EQ(fifth[1], double(4.1f));
    EXPECT_EQ(i16At(saved, 24) & 0x0100, 0x0100);

    freshWindow();
    open(path);
    EXPECT_TRUE(ed.Punto_Aggiunto);
    EXPECT_EQ(ed.Num_Punti, 5);
    EXPECT_EQ(ed.Ultimo_Punto, 4);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[4], 102.5f);
    EXPECT_FLOAT_EQ(ed.Punti_Ingresso[4], 4.1f);
    EXPECT_EQ(p->Custom->Value(), 1);

    // A point the document holds off the extrapolation (a point read) is kept as held, also
    // through the points dialog's OK that the open shows; a document that does not say it holds
    // its appended point (one written before) gets it extrapolated.
    struct Held {
        const char *name;
        bool marked;
        double fisico, ingresso;
        float expectFisico, expectIngresso;
    };
    const Held held[] = {{"held", true, 102.5125, 4.1003, 102.5125f, 4.1003f},
                         {"written before", false, 102.5125, 4.1003, 102.5f, 4.1f}};
    for (const Held &h : held) {
        SCOPED_TRACE(h.name);
        QByteArray b = saved;
        std::memcpy(b.data() + 42 + 4 * 16, &h.fisico, 8);
        std::memcpy(b.data() + 42 + 4 * 16 + 8, &h.ingresso, 8);
        if (!h.marked) {
            const int16_t none = 0;
            std::memcpy(b.data() + 24, &none, 2);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        int dialogsShown = 0;
        platform::Form::onModalShown = [&dialogsShown](platform::Form &form) {
            if (auto *points = qobject_cast<PerPunti *>(&form)) {
                ++dialogsShown;
                points->Command1_Click();
            }
            form.Hide();
        };
        freshWindow();
        open(path);
        platform::Form::onModalShown = [](platform::Form &form) { form.Hide(); };
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(state::shell().File_Corrente, path);
        EXPECT_EQ(ed.Num_Punti, 5);
        // What a run takes for the point: the value kept behind the single shown.
        EXPECT_EQ(float(state::pointForRun(ed.Punti_Fisico[4], ed.exactPoints.fisico[4])), h.expectFisico);
        EXPECT_EQ(float(state::pointForRun(ed.Punti_Ingresso[4], ed.exactPoints.ingresso[4])), h.expectIngresso);
    }

    // An odd count keeps its last point, whatever the flag was before.
    freshWindow();
    p->Strumento->setListIndex(3);
    customTables({{0, 0}, {50, 2}, {100, 4}}, {});
    saveAs(path);
    freshWindow();
    ed.Punto_Aggiunto = true;
    open(path);
    EXPECT_FALSE(ed.Punto_Aggiunto);
    EXPECT_EQ(ed.Num_Punti, 3);
    EXPECT_EQ(ed.Ultimo_Punto, 2);
    EXPECT_FLOAT_EQ(ed.Punti_Fisico[2], 100);
}

// A custom thermocouple whose junction was ticked only after the points dialog's OK (its
// junction page was never shown) has no junction points: the document says so, opens again
// as it was saved, and leaves no junction points of an earlier document in use.
TEST_F(Documents, JunctionTickedAfterThePointsIsSavedWithoutJunctionPoints)
{
    auto &ed = state::editor();
    const QString path = doc(QStringLiteral("tc.Q58"));
    p->Strumento->setListIndex(0);
    p->Giunto[0]->setValue(0);
    customTables({{0, 0}, {50, 2}, {100, 4}}, {});
    ed.Num_Punti_Giunto = 2; // what the dialog counts without a junction page
    p->Giunto[0]->setValue(1);
    saveAs(path);
    const QByteArray saved = bytes(path);
    EXPECT_EQ(i16At(saved, 22), 1);
    EXPECT_EQ(i16At(saved, 36), -1);
    EXPECT_EQ(i16At(saved, 40), 0);

    freshWindow();
    p->Strumento->setListIndex(0);
    customTables({{0, 0}, {50, 2}, {100, 4}}, {{0, 0}, {50, 2.5f}});
    open(path);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(state::shell().File_Corrente, path);
    EXPECT_EQ(p->Giunto[0]->Value(), 1);
    // The counts the points dialog's OK leaves without a junction page, whatever was open before.
    EXPECT_EQ(ed.Num_Punti_Giunto, 2);
    EXPECT_EQ(ed.Ultimo_Punto_Giunto, 1);
    EXPECT_EQ(ed.Giunto_Fisico[0], 0.0f);
    EXPECT_EQ(ed.Giunto_Fisico[1], 0.0f);
    EXPECT_EQ(ed.Giunto_Fisico[2], 0.0f);
    EXPECT_EQ(ed.Giunto_Ingresso[1], 0.0f);
    EXPECT_EQ(ed.Num_Punti, 3);

    // Junction points that were given are kept.
    customTables({{0, 0}, {50, 2}, {100, 4}}, {{0, 0}, {50, 2.5f}});
    saveAs(path);
    EXPECT_EQ(i16At(bytes(path), 40), 2);
}

TEST_F(Documents, SaveWritesNoTripsOrPointsThatTheWindowDoesNotHold)
{
    auto &ed = state::editor();
    const QString path = doc(QStringLiteral("cleared.Q58"));
    p->Strumento->setListIndex(0);
    customTables({{0, 0}, {10, 1}, {20, 2}}, {{0, 0}, {25, 1}});
    ed.tripPoints.Soglia1_Alta = 99;
    ed.Ritardo_Soglie = 7;
    ed.Modo_Soglie = 3;
    saveAs(path);
    QByteArray b = bytes(path);
    ASSERT_EQ(b.size(), 671);
    EXPECT_NE(b.mid(36, 634 - 36), QByteArray(634 - 36, '\0'));
    EXPECT_NE(b.mid(650, 21), QByteArray(21, '\0'));

    // Not custom any more, and a class-9 transmitter: the same document now holds no counts,
    // no points and no trips.
    p->Custom->setValue(0);
    ed.Ingresso_Custom = false;
    ed.id.Classe_Disp = 9;
    saveAs(path);
    b = bytes(path);
    ASSERT_EQ(b.size(), 671);
    EXPECT_EQ(b.mid(36, 634 - 36), QByteArray(634 - 36, '\0'));
    EXPECT_EQ(b.mid(650, 21), QByteArray(21, '\0'));

    // Opened with a class-10 transmitter, those zeros are no trips: the document is refused
    // naming them, and the trips stay.
    ed.id.Classe_Disp = 10;
    p->Custom->setValue(1);
    ed.Ingresso_Custom = true;
    ed.tripPoints.Soglia1_Alta = 5;
    dialogs->clear();
    dialogs->answer(platform::AnswerOk);
    open(path);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("The document holds a value the window does not accept: Trips"));
    EXPECT_EQ(ed.tripPoints.Soglia1_Alta, 5);
    EXPECT_EQ(ed.Ritardo_Soglie, 7);
    EXPECT_EQ(p->Custom->Value(), 1);
    dialogs->clear();

    // A document written before, which does not say what it was saved for, opens as it always
    // did: those zeros are the trips; the custom box is cleared.
    b[24] = 0;
    b[25] = 0;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    open(path);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(ed.tripPoints.Soglia1_Alta, 0);
    EXPECT_EQ(ed.Ritardo_Soglie, 0);
    EXPECT_EQ(ed.Modo_Soglie, 0);
    EXPECT_EQ(p->Custom->Value(), 0);
    EXPECT_FALSE(ed.Ingresso_Custom);

    // A class-9 window leaves its trips as they are.
    ed.id.Classe_Disp = 9;
    ed.tripPoints.Soglia2_Bassa = 12;
    open(path);
    EXPECT_EQ(ed.tripPoints.Soglia2_Bassa, 12);
}

// Values another program left in the fields that no control fills are no damping, break level
// or identity: the document opens as one written before, and the next save writes the window's
// own there.
TEST_F(Documents, ForeignValuesInTheFreeFieldsCarryNothing)
{
    const QString first = doc(QStringLiteral("first.Q58"));
    saveAs(first);
    QByteArray b = bytes(first);
    const char reserved[] = {0x11, 0x22, 0x33, 0x44};
    b.replace(10, 4, reserved, 4);
    b[24] = 0x55;
    b[25] = 0x66;
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    open(first);
    ASSERT_TRUE(dialogs->boxes().empty());

    ASSERT_EQ(state::shell().File_Corrente, first);

    const QString second = doc(QStringLiteral("second.Q58"));
    saveAs(second);
    const QByteArray saved = bytes(second);
    // A model without damping: no seconds; the tag with family 4, class 10.
    EXPECT_EQ(saved.mid(10, 4), QByteArray(4, '\0'));
    EXPECT_EQ(saved.mid(24, 2), QByteArray("\x38\xB0", 2));
    EXPECT_EQ(i16At(saved, 28), 300); // the language offset of the save
}

TEST_F(Documents, FirstSaveAsksForANameWithTheDocumentTypes)
{
    auto &sh = state::shell();
    state::editor().Dati_Modificati = true;
    dialogs->answerFile(doc(QStringLiteral("plant")));
    ASSERT_TRUE(Salva_File());

    ASSERT_EQ(dialogs->fileAsks().size(), 1u);
    const auto &ask = dialogs->fileAsks().front();
    EXPECT_TRUE(ask.save);
    EXPECT_EQ(ask.request.title, QStringLiteral("Save with Name"));
    EXPECT_EQ(ask.request.filter, QStringLiteral("Programming File (*.Q58)|*.Q58| All files (*.*)|*.*|"));
    EXPECT_EQ(ask.request.defaultExt, QStringLiteral("Q58"));
    EXPECT_TRUE(ask.request.confirmOverwrite);
    EXPECT_TRUE(ask.request.fileName.isEmpty());

    // The name typed without an extension got the document's.
    const QString written = doc(QStringLiteral("plant.Q58"));
    EXPECT_EQ(QFileInfo(written).size(), 671);
    EXPECT_EQ(sh.File_Corrente, written);
    EXPECT_EQ(platform::currentFolder(), docs.path());
    EXPECT_FALSE(state::editor().Dati_Modificati);
    EXPECT_EQ(shell::documentCaption(), QStringLiteral("TarVion  ( plant.Q58 )"));
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plant.Q58")});

    // A named document is saved again without a question, until Save As.
    p->Slider3->setValue(12);
    ASSERT_TRUE(Salva_File());
    EXPECT_EQ(dialogs->fileAsks().size(), 1u);
    EXPECT_EQ(i16At(bytes(written), 32), 12);
    sh.Salva_Con_Nome = true;
    dialogs->answerFile(QString());
    EXPECT_FALSE(Salva_File());
    EXPECT_EQ(dialogs->fileAsks().size(), 2u);
    EXPECT_FALSE(sh.Salva_Con_Nome);
    EXPECT_EQ(sh.File_Corrente, written);

    // In Italian.
    sh.Offset_Lingua = 0;
    sh.Salva_Con_Nome = true;
    dialogs->answerFile(QString());
    EXPECT_FALSE(Salva_File());
    EXPECT_EQ(dialogs->fileAsks().back().request.title, QStringLiteral("Salva con Nome..."));
    EXPECT_EQ(dialogs->fileAsks().back().request.filter,
              QStringLiteral("File di Programmazione (*.Q58)|*.Q58| Tutti i files (*.*)|*.*|"));
}

TEST_F(Documents, FailedSaveKeepsThePreviousDocumentAndTheName)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    const QString path = doc(QStringLiteral("kept.Q58"));
    saveAs(path);
    const QByteArray previous = bytes(path);
    ed.Dati_Modificati = true;

    // A range box without a number: message 153, nothing written.
    p->CtlRangeIn->setTextMaxP(QStringLiteral("12x"));
    dialogs->answer(platform::AnswerOk);
    EXPECT_FALSE(Salva_File());
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, en(153));
    EXPECT_EQ(bytes(path), previous);
    EXPECT_TRUE(ed.Dati_Modificati);
    p->CtlRangeIn->setTextMaxP(QStringLiteral("120"));

    // A folder that cannot take the file: a message, False, and the name stays.
    ASSERT_TRUE(QDir(docs.path()).mkdir(QStringLiteral("folder.Q58")));
    for (const QString &target : {doc(QStringLiteral("missing/x.Q58")), doc(QStringLiteral("folder.Q58"))}) {
        SCOPED_TRACE(target.toStdString());
        dialogs->clear();
        sh.Salva_Con_Nome = true;
        dialogs->answerFile(target);
        dialogs->answer(platform::AnswerOk);
        EXPECT_FALSE(Salva_File());
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_TRUE(dialogs->boxes()[0].text.startsWith(target));
        EXPECT_EQ(dialogs->boxes()[0].style & IconExclamation, IconExclamation);
        EXPECT_EQ(sh.File_Corrente, path);
        EXPECT_TRUE(ed.Dati_Modificati);
    }
    EXPECT_EQ(bytes(path), previous);
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.Q58")});
    EXPECT_TRUE(QFileInfo(doc(QStringLiteral("folder.Q58"))).isDir());
}

TEST_F(Documents, OpenAsksForADocumentFromTheProgramFolder)
{
    const QString path = doc(QStringLiteral("one.Q58"));
    saveAs(path);
    platform::setCurrentFolder(QDir::tempPath());
    dialogs->clear();

    // Cancelled: nothing changes but the current folder, which is the program folder.
    const QStringList before = snapshot();
    state::editor().Dati_Modificati = true;
    dialogs->answerFile(QString());
    openDocument();
    ASSERT_EQ(dialogs->fileAsks().size(), 1u);
    const auto &ask = dialogs->fileAsks().front();
    EXPECT_FALSE(ask.save);
    EXPECT_EQ(ask.request.title, QStringLiteral("Open"));
    EXPECT_EQ(ask.request.filter, QStringLiteral("Programming File(*.Q58)|*.Q58| All files (*.*)|*.*|"));
    EXPECT_EQ(ask.request.defaultExt, QStringLiteral("Q58"));
    EXPECT_EQ(ask.request.filterIndex, 1);
    EXPECT_EQ(ask.request.initialDir, folder.path());
    EXPECT_TRUE(ask.request.fileName.isEmpty());
    EXPECT_EQ(platform::currentFolder(), folder.path());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(state::editor().Dati_Modificati);
    EXPECT_EQ(state::shell().File_Corrente, path);

    open(path);
    EXPECT_EQ(platform::currentFolder(), docs.path());
    EXPECT_FALSE(state::editor().Dati_Modificati);
}

TEST_F(Documents, RefusedDocumentChangesNothing)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    // A valid custom thermocouple document (internal junction) to spoil.
    p->Strumento->setListIndex(0);
    p->Tipo->setListIndex(5);
    p->umis_Click();
    p->Slider3->setValue(30);
    customTables({{0, 0}, {10, 1}, {20, 2}, {30, 3}}, {{0, 0}, {20, 1}, {40, 2}});
    const QString good = doc(QStringLiteral("good.Q58"));
    saveAs(good);
    const QByteArray valid = bytes(good);
    ASSERT_EQ(valid.size(), 671);

    const auto with = [&valid](std::function<void(QByteArray &)> change) {
        QByteArray b = valid;
        change(b);
        return b;
    };
    const auto put16 = [](QByteArray &b, int offset, int16_t v) { std::memcpy(b.data() + offset, &v, 2); };
    std::mt19937 random(1405);
    QByteArray noise(671, '\0');
    for (char &c : noise)
        c = char(random());

    // The fields the record check refuses are named as a value the window refuses is; what is
    // no record at all is an invalid format.
    struct Case {
        const char *name;
        QByteArray content;
        const char *field; // nullptr: "Invalid File Format"
    };
    const std::vector<Case> cases = {
        {"empty", QByteArray(), nullptr},
        {"short", valid.left(670), nullptr},
        {"long", valid + '\0', nullptr},
        {"random bytes", noise, "Input Type"},
        {"kind 6", with([&](QByteArray &b) { put16(b, 0, 6); }), "Input Type"},
        {"thermocouple type 8", with([&](QByteArray &b) { put16(b, 2, 8); }), "Thermocouple"},
        {"output type 1", with([&](QByteArray &b) { put16(b, 646, 1); }), "Output Type"},
        {"unit 1", with([&](QByteArray &b) { put16(b, 30, 1); }), "Temp. Unit"},
        {"break direction 1", with([&](QByteArray &b) { put16(b, 634, 1); }), "Sensor Burn-out"},
        {"output direction 2", with([&](QByteArray &b) { put16(b, 636, 2); }), "Output signal"},
        {"junction box 2", with([&](QByteArray &b) { put16(b, 22, 2); }), "CJC"},
        // The regulators as the window labels them.
        {"zero regulator 129", with([&](QByteArray &b) { put16(b, 32, 129); }), "Zero"},
        {"span regulator -128", with([&](QByteArray &b) { put16(b, 34, -128); }), "Span"},
        {"trip mode 0xF0", with([](QByteArray &b) { b[670] = char(0xF0); }), "Trip Max/Min"},
        {"trip mode 0x08", with([](QByteArray &b) { b[670] = char(0x08); }), "Trip Max/Min"},
        {"NaN damping", with([](QByteArray &b) {
             const float v = std::nanf("");
             std::memcpy(b.data() + 10, &v, 4);
             b[25] = char(uchar(b[25]) | 0x04);
         }),
         "Damping"},
        {"break level code 3", with([](QByteArray &b) {
             b[24] = char(uchar(b[24]) | 0xC0);
             b[25] = char(uchar(b[25]) | 0x02);
         }),
         "Brk lev."},
        {"sensor count 0", with([&](QByteArray &b) { put16(b, 38, 0); }), "Number of linearisation points = 0"},
        {"sensor count 1", with([&](QByteArray &b) { put16(b, 38, 1); }), "Number of linearisation points = 1"},
        {"sensor count 31", with([&](QByteArray &b) { put16(b, 38, 31); }), "Number of linearisation points = 31"},
        {"junction count 7", with([&](QByteArray &b) { put16(b, 40, 7); }), "Number of junction points = 7"},
        {"NaN input range", with([](QByteArray &b) {
             const float v = std::nanf("");
             std::memcpy(b.data() + 14, &v, 4);
         }),
         "Input Range Max"},
        {"NaN trip 2 low", with([](QByteArray &b) {
             const float v = std::nanf("");
             std::memcpy(b.data() + 662, &v, 4);
         }),
         "Trip 2 low"},
        {"NaN trip delay", with([](QByteArray &b) {
             const float v = std::nanf("");
             std::memcpy(b.data() + 666, &v, 4);
         }),
         "Trip delay"},
        {"NaN point", with([](QByteArray &b) {
             const double v = std::nan("");
             std::memcpy(b.data() + 42 + 16 + 8, &v, 8);
         }),
         "Linearisation points"},
        {"infinite junction point", with([](QByteArray &b) {
             const double v = HUGE_VAL;
             std::memcpy(b.data() + 522 + 16, &v, 8);
         }),
         "Junction compensation"},
    };

    // The window as it is before each refused open: a fresh one, unlike the document.
    freshWindow();
    ed.Dati_Modificati = true;
    sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
    const QStringList before = snapshot();
    const auto record = sh.Dati_File;

    const auto expectRefused = [&](const QString &name, const char *field = nullptr) {
        dialogs->clear();
        dialogs->answer(platform::AnswerOk);
        open(name);
        expectOneRefusal(field ? QStringLiteral("The document holds a value the window does not accept: ")
                                     + QLatin1String(field)
                               : QStringLiteral("Invalid File Format"),
                         before, record);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = doc(QStringLiteral("bad.Q58"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        expectRefused(path, c.field);
    }
    {
        SCOPED_TRACE("a name of two characters");
        QFile::copy(good, QDir(folder.path()).filePath(QStringLiteral("ab")));
        expectRefused(QStringLiteral("ab"));
    }

    // The document itself opens.
    dialogs->clear();
    open(good);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(ed.Num_Punti, 5);
    EXPECT_FALSE(p->Centigradi);
}

// A document saved for another transmitter whose choice this window would hold otherwise is
// refused naming the field, as a choice the window cannot hold is: the potentiometer range whose
// entry names another range here, the trips of a document saved without any. A document that
// does not say what it was saved for (written before) opens as it always did.
TEST_F(Documents, DocumentForAnotherIdentityIsRefusedWhereItsChoiceWouldChange)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    using codec::InputKind;
    struct Case {
        const char *name;
        int16_t savedFamily, savedClass, openedFamily, openedClass;
        InputKind kind;
        int potRange;
        bool writtenBefore;
        const char *field; // nullptr: the document opens
    };
    const Case cases[] = {
        {"0.5-50 kOhm of family 4 on family 2", 4, 10, 2, 10, InputKind::Potentiometer, 2, false, "Potentiometer"},
        {"0.5-2 kOhm of family 2 on family 4", 2, 9, 4, 9, InputKind::Potentiometer, 2, false, "Potentiometer"},
        {"0.5-2 kOhm of family 2 on family 1", 2, 9, 1, 9, InputKind::Potentiometer, 2, false, "Potentiometer"},
        {"0.5-50 kOhm of family 4 on family 3", 4, 9, 3, 9, InputKind::Potentiometer, 2, false, nullptr},
        {"0.5-2 kOhm of family 2 on family 2", 2, 10, 2, 10, InputKind::Potentiometer, 2, false, nullptr},
        {"200-500 Ohm of family 4 on family 2", 4, 9, 2, 9, InputKind::Potentiometer, 1, false, nullptr},
        {"0.5-50 kOhm written before, on family 2", 4, 10, 2, 10, InputKind::Potentiometer, 2, true, nullptr},
        {"class 9 on class 10", 4, 9, 4, 10, InputKind::Voltage, 0, false, "Trips"},
        {"class 9 of family 1 on class 10 of family 1", 1, 9, 1, 10, InputKind::Current, 0, false, "Trips"},
        {"class 9 on class 9", 4, 9, 4, 9, InputKind::Voltage, 0, false, nullptr},
        {"class 10 on class 9", 4, 10, 4, 9, InputKind::Voltage, 0, false, nullptr},
        {"class 9 written before, on class 10", 4, 9, 4, 10, InputKind::Voltage, 0, true, nullptr},
        // Another family's lists otherwise hold the same choices.
        {"a thermocouple of family 2 on family 3", 2, 10, 3, 10, InputKind::Thermocouple, 0, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        asTransmitter(c.savedFamily, 0);
        ed.id.Classe_Disp = c.savedClass;
        p->Strumento->setListIndex(codec::List_Position(c.kind));
        if (c.kind == InputKind::Potentiometer)
            p->TypePot->setListIndex(c.potRange);
        ed.tripPoints.Soglia1_Alta = 55;
        const QString path = doc(QStringLiteral("identity.Q58"));
        if (c.writtenBefore) {
            ASSERT_NO_FATAL_FAILURE(saveAs(path));
            QByteArray b = bytes(path);
            b[24] = 0;
            b[25] = 0;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
        } else {
            ASSERT_NO_FATAL_FAILURE(saveAs(path));
        }

        freshWindow();
        asTransmitter(c.openedFamily, 0);
        ed.id.Classe_Disp = c.openedClass;
        ed.tripPoints.Soglia1_Alta = 77;
        ed.Dati_Modificati = true;
        sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
        const QStringList before = snapshot();
        const auto record = sh.Dati_File;
        dialogs->clear();
        if (c.field)
            dialogs->answer(platform::AnswerOk);
        open(path);
        if (c.field) {
            expectOneRefusal(QStringLiteral("The document holds a value the window does not accept: ")
                                 + QLatin1String(c.field),
                             before, record);
            EXPECT_EQ(ed.tripPoints.Soglia1_Alta, 77);
            continue;
        }
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(sh.File_Corrente, path);
        if (c.kind == InputKind::Potentiometer) {
            EXPECT_EQ(p->TypePot->ListIndex(), c.potRange);
        }
        // A window with trips takes the document's, where it has any; one without keeps its own.
        const bool trips = c.openedClass == 10;
        EXPECT_EQ(ed.tripPoints.Soglia1_Alta, trips ? (c.savedClass == 10 ? 55 : 0) : 77);
    }

    // In Italian, the window's Italian names.
    for (const auto &[savedFamily, savedClass, openedFamily, openedClass, kind, field] :
         {std::tuple{4, 10, 2, 10, InputKind::Potentiometer, "Potenziometro"},
          std::tuple{4, 9, 4, 10, InputKind::Voltage, "Soglie"}}) {
        SCOPED_TRACE(field);
        freshWindow();
        asTransmitter(int16_t(savedFamily), 0);
        ed.id.Classe_Disp = int16_t(savedClass);
        p->Strumento->setListIndex(codec::List_Position(kind));
        if (kind == InputKind::Potentiometer)
            p->TypePot->setListIndex(2);
        const QString path = doc(QStringLiteral("identity.Q58"));
        ASSERT_NO_FATAL_FAILURE(saveAs(path));
        freshWindow();
        asTransmitter(int16_t(openedFamily), 0);
        ed.id.Classe_Disp = int16_t(openedClass);
        sh.Offset_Lingua = 0;
        dialogs->clear();
        dialogs->answer(platform::AnswerOk);
        open(path);
        sh.Offset_Lingua = 300;
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text,
                  QStringLiteral("Il documento contiene un valore che la finestra non accetta: ")
                      + QLatin1String(field));
    }
}

// The refusal names a field as the window labels it, in either language: the regulators Zero and
// Span, the trips' Max/Min, the damping.
TEST_F(Documents, RefusalNamesTheFieldAsTheWindowLabelsIt)
{
    auto &sh = state::shell();
    const QString good = doc(QStringLiteral("good.Q58"));
    saveAs(good);
    const QByteArray valid = bytes(good);
    struct Case {
        const char *name;
        std::function<void(QByteArray &)> change;
        const char *english, *italian;
    };
    const auto put16 = [](QByteArray &b, int offset, int16_t v) { std::memcpy(b.data() + offset, &v, 2); };
    const Case cases[] = {
        {"zero regulator -128", [&](QByteArray &b) { put16(b, 32, -128); }, "Zero", "Zero"},
        {"span regulator 129", [&](QByteArray &b) { put16(b, 34, 129); }, "Span", "Span"},
        {"trip mode 0xF0", [](QByteArray &b) { b[670] = char(0xF0); }, "Trip Max/Min", "Soglia Max/Min"},
        {"infinite damping",
         [](QByteArray &b) {
             const float v = HUGE_VALF;
             std::memcpy(b.data() + 10, &v, 4);
             b[25] = char(uchar(b[25]) | 0x04);
         },
         "Damping", "Smorzamento"},
        {"resistance with wires 3",
         [&](QByteArray &b) {
             put16(b, 0, 4);
             put16(b, 6, 3);
         },
         "Resistance", "Resistenza"},
    };
    for (const Case &c : cases)
        for (const int offset : {300, 0}) {
            SCOPED_TRACE(testing::Message() << c.name << (offset ? " in English" : " in Italian"));
            QByteArray b = valid;
            c.change(b);
            const QString path = doc(QStringLiteral("bad.Q58"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
            f.close();
            sh.Offset_Lingua = int16_t(offset);
            dialogs->clear();
            dialogs->answer(platform::AnswerOk);
            open(path);
            sh.Offset_Lingua = 300;
            ASSERT_EQ(dialogs->boxes().size(), 1u);
            EXPECT_EQ(dialogs->boxes()[0].text,
                      (offset ? QStringLiteral("The document holds a value the window does not accept: ")
                              : QStringLiteral("Il documento contiene un valore che la finestra non accetta: "))
                          + QLatin1String(offset ? c.english : c.italian));
        }
}

// A document that cannot be read is no document of another format: the box says that it
// cannot be read with the system's reason, as a failed save does, and nothing changes.
TEST_F(Documents, UnreadableDocumentIsReportedWithTheSystemsReason)
{
    auto &sh = state::shell();
    const QString good = doc(QStringLiteral("good.Q58"));
    saveAs(good);
    freshWindow();
    state::editor().Dati_Modificati = true;
    sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
    const QStringList before = snapshot();
    const auto record = sh.Dati_File;

    // The system's reason, as the file facility words it for the same failure: of the open,
    // or of the read that follows it.
    const auto reason = [](const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        EXPECT_LT(f.read(671).size(), 1);
        EXPECT_NE(f.error(), QFileDevice::NoError);
        return f.errorString();
    };
    ASSERT_TRUE(QDir(docs.path()).mkdir(QStringLiteral("folder.Q58")));
    // A file that opens but cannot be read: the process's own memory, read from its start.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), doc(QStringLiteral("unreadable.Q58"))));
    struct Case {
        const char *name;
        QString path;
        bool unreadableByUser; // read as a user without the right to read it
    };
    const std::vector<Case> cases = {
        {"no permission", good, true},
        {"a folder of that name", doc(QStringLiteral("folder.Q58")), false},
        {"a file that is not there", doc(QStringLiteral("gone.Q58")), false},
        {"a read that fails", doc(QStringLiteral("unreadable.Q58")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        dialogs->answer(platform::AnswerOk);
        QString expected;
        {
            // The tests may run with every right on every file: the reads then run as an
            // ordinary user's, who may not read a file without permissions.
            // The user may look into the folder, not read the file.
            std::optional<testsupport::ReadsAsAnotherUser> asUser;
            std::optional<QFile::Permissions> kept, keptFolder;
            if (c.unreadableByUser) {
                kept = QFile::permissions(c.path);
                keptFolder = QFile::permissions(docs.path());
                ASSERT_TRUE(QFile::setPermissions(c.path, {}));
                ASSERT_TRUE(QFile::setPermissions(docs.path(), *keptFolder | QFile::ReadOther | QFile::ExeOther));
                asUser.emplace();
            }
            expected = c.path + QStringLiteral("\n") + reason(c.path);
            open(c.path);
            asUser.reset();
            if (kept) {
                QFile::setPermissions(c.path, *kept);
                QFile::setPermissions(docs.path(), *keptFolder);
            }
        }
        if (c.unreadableByUser) {
            EXPECT_TRUE(expected.endsWith(QStringLiteral("Permission denied"))) << expected.toStdString();
        }
        expectOneRefusal(expected, before, record);
    }

    // Readable again, the same document opens.
    dialogs->clear();
    open(good);
    EXPECT_TRUE(dialogs->boxes().empty());
    EXPECT_EQ(sh.File_Corrente, good);
}

// A document must hold what the window itself would accept: ranges within the limits of the
// document's own kind, type, unit and output, points that pass the points dialog's checks
// whether or not the custom box was ticked before, a point count the transmitter's class takes,
// a whole trip delay. Documents saved here, edited at the record's offsets.
TEST_F(Documents, DocumentOutsideTheWindowsLimitsIsRefusedNamingTheField)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    constexpr int inMax = 14, inMin = 18, outMax = 638, outMin = 642, delay = 666, count = 38;
    // Sensor point i's physical and electrical value; junction point i's temperature.
    const auto fisico = [](int i) { return 42 + 16 * i; };
    const auto volt = [](int i) { return 42 + 16 * i + 8; };
    const auto junctionTemperature = [](int i) { return 522 + 16 * i; };
    enum Width { Single, Double, Integer };
    struct Edit {
        int offset;
        double value;
        Width width = Single;
    };
    struct Case {
        const char *name;
        std::function<void()> window; // the window the document is saved from
        std::vector<Edit> edits;
        const char *field;                     // named in the refusal; nullptr: the document opens
        std::function<void()> opening = [] {}; // the window the document is opened in, from fresh
    };
    using codec::InputKind;
    const auto kind = [this](InputKind k) {
        return [this, k] { p->Strumento->setListIndex(codec::List_Position(k)); };
    };
    const auto thermocoupleF = [this] {
        p->Strumento->setListIndex(codec::List_Position(InputKind::Thermocouple));
        p->umis_Click();
    };
    // A custom voltage of three points, and a custom thermocouple with internal compensation
    // of three points and three junction points, in either unit.
    const auto customVoltage = [this] {
        p->Strumento->setListIndex(codec::List_Position(InputKind::Voltage));
        customTables({{0, 0}, {50, 2}, {100, 4}}, {});
    };
    const auto customThermocouple = [this](bool fahrenheit) {
        return [this, fahrenheit] {
            p->Strumento->setListIndex(codec::List_Position(InputKind::Thermocouple));
            if (fahrenheit)
                p->umis_Click();
            p->Giunto[0]->setValue(1);
            customTables({{0, 0}, {500, 20}, {1000, 41}}, {{0, 0}, {25, 1}, {50, 2}});
        };
    };
    // A custom voltage of n points, the count the only edit a longer table needs.
    const auto customLine = [this](int n) {
        return [this, n] {
            p->Strumento->setListIndex(codec::List_Position(InputKind::Voltage));
            customTables({{0, 0}, {50, 2}, {100, 4}}, {});
            auto &e = state::editor();
            for (int i = 0; i < n; ++i) {
                e.Punti_Fisico[i] = float(10 * i);
                e.Punti_Ingresso[i] = float(i);
            }
            e.Punto_Aggiunto = n % 2 == 0;
            e.Num_Punti = int16_t(n + (e.Punto_Aggiunto ? 1 : 0));
        };
    };
    const auto classe = [](int16_t c) { return [c] { state::editor().id.Classe_Disp = c; }; };
    const auto customTicked = [this] {
        p->Strumento->setListIndex(codec::List_Position(InputKind::Voltage));
        customTables({{0, 0}, {10, 1}, {20, 2}}, {});
    };
    // Values outside the limits are asked about (the next test); what the range control never
    // takes is refused.
    const std::vector<Case> cases = {
        {"current at its limits", kind(InputKind::Current), {{inMin, -10}, {inMax, 24}}, nullptr},
        {"voltage minimum above maximum", kind(InputKind::Voltage), {{inMin, 1000}, {inMax, 100}}, "Input Range Min"},
        {"voltage minimum at maximum", kind(InputKind::Voltage), {{inMin, 100}, {inMax, 100}}, "Input Range Min"},
        // The same end in degrees F lies within type K's 2498 F.
        {"type K 1400 F", thermocoupleF, {{inMax, 1400}}, nullptr},
        {"output minimum at maximum", kind(InputKind::Voltage), {{outMin, 12}, {outMax, 12}}, "Output Range Min"},

        // Points, opened in a window whose custom box is ticked already and in a fresh one.
        {"custom points out of order", customVoltage, {{volt(2), 1, Double}}, "Linearisation points"},
        {"custom points out of order, box ticked",
         customVoltage,
         {{volt(2), 1, Double}},
         "Linearisation points",
         customTicked},
        {"custom points duplicate", customVoltage, {{volt(1), 0, Double}}, "Linearisation points"},
        {"custom points duplicate, box ticked",
         customVoltage,
         {{volt(1), 0, Double}},
         "Linearisation points",
         customTicked},
        {"custom RTD points out of order",
         [this] {
             p->Strumento->setListIndex(codec::List_Position(InputKind::Rtd));
             customTables({{0, 100}, {50, 119.4f}, {100, 138.5f}}, {});
         },
         {{volt(1), 140, Double}},
         "Linearisation points"},
        {"custom current as saved, box ticked",
         [this] {
             p->Strumento->setListIndex(codec::List_Position(InputKind::Current));
             customTables({{0, 4}, {50, 12}, {100, 20}, {120, 22}}, {});
         },
         {},
         nullptr,
         customTicked},
        {"custom physical values falling", customVoltage, {{fisico(0), 100, Double}, {fisico(2), 0, Double}}, nullptr},
        {"custom points as saved, box ticked", customVoltage, {}, nullptr, customTicked},
        // A transmitter may hold junction points beyond the points dialog's limits, which its
        // read-back shows: the document opens with them.
        {"junction point at -50 C", customThermocouple(false), {{junctionTemperature(0), -50, Double}}, nullptr},
        {"junction point at 100 C, box ticked",
         customThermocouple(false),
         {{junctionTemperature(2), 100, Double}},
         nullptr,
         customTicked},
        {"junction points not rising",
         customThermocouple(false),
         {{junctionTemperature(1), 0, Double}},
         "Junction compensation"},
        {"junction millivolts not rising",
         customThermocouple(false),
         {{522 + 16 * 2 + 8, 1, Double}},
         "Junction compensation"},
        {"junction point at 70 C", customThermocouple(false), {{junctionTemperature(2), 70, Double}}, nullptr},
        // 100 is within the junction's -4..158 in degrees F.
        {"junction point at 100 F", customThermocouple(true), {{junctionTemperature(2), 100, Double}}, nullptr},
        {"junction point at 160 F", customThermocouple(true), {{junctionTemperature(2), 160, Double}}, nullptr},
        // Type B: the window disables its junction box, so the dialog has no junction page and
        // junction points that do not rise are not checked.
        {"junction points not rising, type B",
         [&] {
             customThermocouple(false)();
             p->Tipo->setListIndex(codec::kThermocoupleTypeB);
         },
         {{junctionTemperature(1), 0, Double}},
         nullptr},
        // External compensation: the dialog has no junction page to check.
        {"junction point at 100 C, external compensation",
         customThermocouple(false),
         {{junctionTemperature(2), 100, Double}, {22, 0, Integer}},
         nullptr},

        // The class's point count: 27 on class 10, 29 on class 9.
        {"27 points on class 10", customLine(27), {}, nullptr, classe(10)},
        {"28 points on class 10", customLine(28), {}, "Number of linearisation points = 28", classe(10)},
        {"29 points on class 10", customLine(29), {}, "Number of linearisation points = 29", classe(10)},
        {"29 points on class 10, box ticked",
         customLine(29),
         {},
         "Number of linearisation points = 29",
         [&] {
             customTicked();
             state::editor().id.Classe_Disp = 10;
         }},
        {"29 points on class 9", customLine(29), {}, nullptr, classe(9)},
        {"28 points edited into a table of 3",
         customVoltage,
         {{count, 28, Integer}},
         "Number of linearisation points = 28",
         classe(10)},

        // The trips window makes whole steps of the delay only.
        {"trip delay 10.5", kind(InputKind::Current), {{delay, 10.5}}, "Trip delay"},
        {"trip delay 10.7", kind(InputKind::Current), {{delay, 10.7}}, "Trip delay"},
        {"trip delay 0.25 on class 9", kind(InputKind::Current), {{delay, 0.25}}, "Trip delay", classe(9)},
        {"trip delay 10", kind(InputKind::Current), {{delay, 10}}, nullptr},
        {"trip delay 255", kind(InputKind::Current), {{delay, 255}}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        c.window();
        const QString path = doc(QStringLiteral("edited.Q58"));
        saveAs(path);
        QByteArray b = bytes(path);
        ASSERT_EQ(b.size(), 671);
        for (const Edit &e : c.edits) {
            if (e.width == Single) {
                const float v = float(e.value);
                std::memcpy(b.data() + e.offset, &v, 4);
            } else if (e.width == Double) {
                std::memcpy(b.data() + e.offset, &e.value, 8);
            } else {
                const int16_t v = int16_t(e.value);
                std::memcpy(b.data() + e.offset, &v, 2);
            }
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();

        // A fresh window that the refusal must leave as it is.
        freshWindow();
        c.opening();
        ed.Dati_Modificati = true;
        sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
        const QStringList before = snapshot();
        const auto record = sh.Dati_File;
        dialogs->clear();
        if (c.field)
            dialogs->answer(platform::AnswerOk);
        open(path);
        if (!c.field) {
            EXPECT_TRUE(dialogs->boxes().empty());
            EXPECT_EQ(sh.File_Corrente, path);
            continue;
        }
        expectOneRefusal(QStringLiteral("The document holds a value the window does not accept: ")
                             + QLatin1String(c.field),
                         before, record);
    }
    // In Italian the refusal names the field in Italian.
    freshWindow();
    customVoltage();
    const QString path = doc(QStringLiteral("italian.Q58"));
    saveAs(path);
    QByteArray b = bytes(path);
    const double one = 1;
    std::memcpy(b.data() + volt(2), &one, 8);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    sh.Offset_Lingua = 0;
    dialogs->clear();
    dialogs->answer(platform::AnswerOk);
    open(path);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(
        dialogs->boxes()[0].text,
        QStringLiteral("Il documento contiene un valore che la finestra non accetta: Punti della linearizzazione"));
}

// A range value outside the limits the window gives its kind, type, unit and output is asked
// about as the range control asks about a typed one, each range's upper value first: OK keeps
// it and the document opens with it, Cancel refuses the document and nothing changes.
TEST_F(Documents, DocumentOutsideTheLimitsAsksAsTheRangeControlDoes)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    using codec::InputKind;
    constexpr int inMax = 14, inMin = 18, outMax = 638, outMin = 642;
    struct Case {
        const char *name;
        InputKind kind;
        bool fahrenheit;
        std::vector<std::pair<int, float>> edits;
        int questions;
        const char *in, *out; // the ranges the open shows after OK
    };
    const Case cases[] = {
        {"current 0..1200 mA", InputKind::Current, false, {{inMax, 1200}}, 1, "4 .. 1200", "4 .. 20"},
        {"current below -10 mA", InputKind::Current, false, {{inMin, -10.5f}}, 1, "-10.5 .. 20", "4 .. 20"},
        {"type K above 1370 C", InputKind::Thermocouple, false, {{inMax, 1400}}, 1, "0 .. 1400", "4 .. 20"},
        {"type K above 2498 F", InputKind::Thermocouple, true, {{inMax, 2500}}, 1, "32 .. 2500", "4 .. 20"},
        {"Pt100 below -200 C", InputKind::Rtd, false, {{inMin, -201}}, 1, "-201 .. 100", "4 .. 20"},
        {"potentiometer above 100 %", InputKind::Potentiometer, false, {{inMax, 101}}, 1, "0 .. 101", "4 .. 20"},
        {"output above 20 mA", InputKind::Voltage, false, {{outMax, 32.8f}}, 1, "0 .. 100", "4 .. 32.8"},
        {"output below 0 mA", InputKind::Voltage, false, {{outMin, -1}}, 1, "0 .. 100", "-1 .. 20"},
        {"both ranges, both ends",
         InputKind::Current,
         false,
         {{inMin, -11}, {inMax, 25}, {outMin, -1}, {outMax, 21}},
         4,
         "-11 .. 25",
         "-1 .. 21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        if (c.fahrenheit)
            p->umis_Click();
        p->Strumento->setListIndex(codec::List_Position(c.kind));
        p->CtlRangeIn->setTextMinP(c.kind == InputKind::Current || c.kind == InputKind::Voltage
                                           || c.kind == InputKind::Potentiometer
                                       ? QStringLiteral("0")
                                       : p->CtlRangeIn->TextMinP());
        if (c.kind == InputKind::Current)
            p->CtlRangeIn->setTextMinP(QStringLiteral("4"));
        const QString path = doc(QStringLiteral("outside.Q58"));
        ASSERT_NO_FATAL_FAILURE(saveWithSingles(path, c.edits));

        // Cancel at the first question: refused as any refused document is, without a box more.
        freshWindow();
        ed.Dati_Modificati = true;
        sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
        const QStringList before = snapshot();
        const auto record = sh.Dati_File;
        dialogs->clear();
        dialogs->answer(AnswerCancel);
        open(path);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("Value out of Range"));
        EXPECT_EQ(dialogs->boxes()[0].style, platform::ButtonsOkCancel);
        EXPECT_EQ(dialogs->boxes()[0].title, QString());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(ed.Dati_Modificati);
        EXPECT_EQ(sh.File_Corrente, QStringLiteral("DfLt0003.Q58"));
        EXPECT_EQ(sh.Dati_File, record);

        // OK to every question: the document opens with the values kept.
        dialogs->clear();
        for (int i = 0; i < c.questions; ++i)
            dialogs->answer(platform::AnswerOk);
        open(path);
        ASSERT_EQ(int(dialogs->boxes().size()), c.questions);
        for (const auto &box : dialogs->boxes())
            EXPECT_EQ(box.text, QStringLiteral("Value out of Range"));
        EXPECT_EQ(sh.File_Corrente, path);
        EXPECT_FALSE(ed.Dati_Modificati);
        EXPECT_EQ((p->CtlRangeIn->TextMinP() + " .. " + p->CtlRangeIn->TextMaxP()).toStdString(), c.in);
        EXPECT_EQ((p->CtlRangeOut->TextMinP() + " .. " + p->CtlRangeOut->TextMaxP()).toStdString(), c.out);
    }
    // In Italian, the range control's own Italian question.
    freshWindow();
    p->Strumento->setListIndex(codec::List_Position(InputKind::Voltage));
    const QString path = doc(QStringLiteral("italian.Q58"));
    saveAs(path);
    QByteArray b = bytes(path);
    const float top = 32.8f;
    std::memcpy(b.data() + outMax, &top, 4);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    p->CtlRangeOut->setLanguage(0);
    dialogs->clear();
    dialogs->answer(AnswerCancel);
    open(path);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("Valore fuori Range"));
}

// Opening a custom document into a window whose custom box is unticked shows the points
// dialog; its Annulla is a refused document: the window, its limits and the values it held
// exactly, the name, the modified flag and the kept record stay as they were. Its OK opens.
TEST_F(Documents, CancelledPointsDialogLeavesTheWindowAsItWas)
{
    auto &sh = state::shell();
    auto &ed = state::editor();
    const QString path = doc(QStringLiteral("custom.Q58"));
    p->Strumento->setListIndex(codec::List_Position(codec::InputKind::Thermocouple));
    p->Giunto[0]->setValue(1);
    customTables({{0, 0}, {500, 20}, {1000, 41}}, {{0, 0}, {25, 1}, {50, 2}});
    // A range the document could never pass, were it opened as an ordinary input.
    saveAs(path);
    QByteArray b = bytes(path);
    const float max = 0, min = 100;
    std::memcpy(b.data() + 14, &max, 4);
    std::memcpy(b.data() + 18, &min, 4);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();

    const auto windowState = [this] {
        QStringList s = snapshot();
        s << "in limits " + p->CtlRangeIn->SpanMin() << "out limits " + p->CtlRangeOut->SpanMin()
          << "in unit " + p->CtlRangeIn->UnitM()
          << "exact " + num(p->CtlRangeIn->exactMax().value_or(-1)) + " " + num(p->CtlRangeIn->exactMin().value_or(-1))
          << "lists " + QString::number(p->Strumento->isEnabled()) + QString::number(p->Tipo->isEnabled())
                 + QString::number(p->pt->isEnabled());
        // The regulator positions a run would write, those kept beyond the sliders included.
        const ProgrammingWindowInputs run = jobWindowHost().programmingInputs();
        s << "run regulators " + QString::number(run.Slider3) + " " + QString::number(run.Slider4);
        return s;
    };
    struct Case {
        const char *name;
        std::function<void()> window;
    };
    const std::vector<Case> cases = {
        {"an RTD in degrees F, a range held exactly",
         [this] {
             p->Strumento->setListIndex(codec::List_Position(codec::InputKind::Rtd));
             p->umis_Click();
             p->CtlRangeIn->setTextMaxP(QStringLiteral("300.1"), 300.1000001);
             p->CtlRangeIn->setTextMinP(QStringLiteral("-10"), -10.0000001);
         }},
        {"a voltage with a voltage output",
         [this] {
             p->Strumento->setListIndex(codec::List_Position(codec::InputKind::Voltage));
             p->Vuscite->setListIndex(1);
             p->CtlRangeOut->setTextMaxP(QStringLiteral("8"));
             p->Slider3->setValue(7);
         }},
        {"regulators beyond the sliders' ends, as a read shows them",
         [this] {
             p->Slider3->setValue(50);
             p->AdjMax->setText(QStringLiteral("6."));
             p->Slider4->setValue(-50);
             p->AdjMin->setText(QStringLiteral("-12.7"));
             p->keepRegulatorsShown();
         }},
    };
    ASSERT_TRUE(jobWindowHost().programmingInputs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        c.window();
        ed.Dati_Modificati = true;
        sh.File_Corrente = QStringLiteral("DfLt0003.Q58");
        const QStringList before = windowState();
        const auto record = sh.Dati_File;
        const auto trips = ed.tripPoints;
        platform::Form::onModalShown = [](platform::Form &form) {
            if (auto *points = qobject_cast<PerPunti *>(&form))
                points->Command2_Click();
            else
                form.Hide();
        };
        dialogs->clear();
        open(path);
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(windowState(), before);
        EXPECT_TRUE(ed.Dati_Modificati);
        EXPECT_EQ(sh.File_Corrente, QStringLiteral("DfLt0003.Q58"));
        EXPECT_EQ(sh.Dati_File, record);
        EXPECT_EQ(ed.tripPoints, trips);

        // OK opens it.
        platform::Form::onModalShown = [](platform::Form &form) {
            if (auto *points = qobject_cast<PerPunti *>(&form))
                points->Command1_Click();
            else
                form.Hide();
        };
        open(path);
        EXPECT_TRUE(dialogs->boxes().empty());
        EXPECT_EQ(sh.File_Corrente, path);
        EXPECT_EQ(p->Custom->Value(), 1);
        EXPECT_TRUE(ed.Ingresso_Custom);
        EXPECT_EQ(p->CtlRangeIn->TextMaxP(), QStringLiteral("1000"));
        platform::Form::onModalShown = [](platform::Form &form) { form.Hide(); };
    }
}

// A temperature document's limits and minimum span are those its type has in the document's
// unit, as the window gives them for that type in that unit, whatever unit the window was in.
TEST_F(Documents, LimitsAndSpanFollowTheDocumentsUnit)
{
    using codec::InputKind;
    struct Case {
        const char *name;
        InputKind kind;
        int type;
        bool fahrenheit;
    };
    const Case cases[] = {
        {"Pt100 in degrees C", InputKind::Rtd, 0, false},
        {"Pt100 in degrees F", InputKind::Rtd, 0, true},
        {"Ni1000 in degrees C", InputKind::Rtd, 3, false},
        {"type K in degrees C", InputKind::Thermocouple, 0, false},
        {"type T in degrees F", InputKind::Thermocouple, 6, true},
    };
    const auto choose = [this](const Case &c) {
        if (p->Centigradi == c.fahrenheit)
            p->umis_Click();
        p->Strumento->setListIndex(codec::List_Position(c.kind));
        if (c.kind == InputKind::Rtd)
            p->pt->setListIndex(c.type);
        else
            p->Tipo->setListIndex(c.type);
    };
    for (const Case &c : cases)
        for (bool windowFahrenheit : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (windowFahrenheit ? ", window in F" : ", window in C"));
            freshWindow();
            choose(c);
            const QString limits = p->CtlRangeIn->SpanMin();
            const float span = p->CtlRangeIn->Span_Minimo();
            const QString path = doc(QStringLiteral("unit.Q58"));
            saveAs(path);

            freshWindow();
            if (windowFahrenheit)
                p->umis_Click();
            open(path);
            EXPECT_TRUE(dialogs->boxes().empty());
            EXPECT_EQ(p->CtlRangeIn->SpanMin(), limits);
            EXPECT_EQ(p->CtlRangeIn->Span_Minimo(), span);
        }
}

// A document's range narrower than its control's minimum span gets the span message at Start,
// as a typed one gets it on leaving the control, and nothing is programmed; a range the user
// then types is the control's own to check.
TEST_F(Documents, RangeBelowTheMinimumSpanIsAskedAtStart)
{
    auto &ed = state::editor();
    using codec::InputKind;
    constexpr int inMax = 14, inMin = 18, outMax = 638, outMin = 642;
    struct Case {
        const char *name;
        bool voltageOutput;
        std::vector<std::pair<int, float>> edits;
        bool asked;
        bool input; // the input range's upper box is selected, else the output's
    };
    const Case cases[] = {
        {"4..5 mA", false, {{outMin, 4}, {outMax, 5}}, true, false},
        {"4..6 mA", false, {{outMin, 4}, {outMax, 6}}, true, false},
        {"4..8 mA, the minimum span", false, {{outMin, 4}, {outMax, 8}}, false, false},
        {"0..0.5 V", true, {{outMin, 0}, {outMax, 0.5f}}, true, false},
        {"0..1 V, the minimum span", true, {{outMin, 0}, {outMax, 1}}, false, false},
        {"voltage input 0..1 mV", false, {{inMin, 0}, {inMax, 1}}, true, true},
    };
    int videos = 0;
    platform::Form::onModalShown = [&videos](platform::Form &form) {
        if (qobject_cast<Video *>(&form))
            ++videos;
        form.Hide();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWindow();
        p->Strumento->setListIndex(codec::List_Position(InputKind::Voltage));
        if (c.voltageOutput)
            p->Vuscite->setListIndex(1);
        const QString path = doc(QStringLiteral("span.Q58"));
        ASSERT_NO_FATAL_FAILURE(saveWithSingles(path, c.edits));

        freshWindow();
        dialogs->clear();
        open(path);
        ASSERT_TRUE(dialogs->boxes().empty());
        ASSERT_EQ(state::shell().File_Corrente, path);
        p->Modo->at(1)->setValue(true);
        ed.id.Famiglia_Disp = 4;
        videos = 0;
        dialogs->onUnanswered = nullptr;
        p->Command1_Click();
        if (!c.asked) {
            EXPECT_EQ(videos, 1);
            for (const auto &box : dialogs->boxes())
                EXPECT_NE(box.text, en(163));
            continue;
        }
        EXPECT_EQ(videos, 0);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, en(163));
        platform::TextBox *upper = c.input ? p->CtlRangeIn->TextMax : p->CtlRangeOut->TextMax;
        EXPECT_EQ(upper->selectedText(), upper->text());

        // Asked again until the range changes; in Italian, the control's own Italian text.
        state::shell().Offset_Lingua = 0;
        p->CtlRangeIn->setLanguage(0);
        p->CtlRangeOut->setLanguage(0);
        dialogs->clear();
        p->Command1_Click();
        EXPECT_EQ(videos, 0);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("Valore fuori Range"));
        state::shell().Offset_Lingua = 300;
        p->CtlRangeIn->setLanguage(300);
        p->CtlRangeOut->setLanguage(300);

        CtlRange *range = c.input ? p->CtlRangeIn : p->CtlRangeOut;
        range->setTextMaxP(QStringLiteral("15"));
        dialogs->clear();
        p->Command1_Click();
        EXPECT_EQ(videos, 1);
        for (const auto &box : dialogs->boxes())
            EXPECT_NE(box.text, en(163));
        VideoForm().unload();
    }
    platform::Form::onModalShown = [](platform::Form &form) { form.Hide(); };
}

TEST_F(Documents, SavePromptAnswers)
{
    auto &ed = state::editor();
    EXPECT_EQ(Chiedi_Salvataggio(), 0);
    EXPECT_TRUE(dialogs->boxes().empty());

    struct Case {
        const char *name;
        int answer;
        const char *dialogAnswer; // nullptr: no dialog expected
        int result;
        bool stillModified;
    };
    const Case cases[] = {
        {"No", AnswerNo, nullptr, 7, true},
        {"Cancel", AnswerCancel, nullptr, 2, true},
        {"Yes, then the dialog cancelled", AnswerYes, "", 2, true},
        {"Yes, saved", AnswerYes, "yes.Q58", 6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        ed.Dati_Modificati = true;
        state::shell().File_Corrente = QStringLiteral("DfLt0000.Q58");
        dialogs->answer(c.answer);
        if (c.dialogAnswer)
            dialogs->answerFile(*c.dialogAnswer ? doc(QString::fromLatin1(c.dialogAnswer)) : QString());
        EXPECT_EQ(Chiedi_Salvataggio(), c.result);
        ASSERT_EQ(dialogs->boxes().size(), 1u);
        EXPECT_EQ(dialogs->boxes()[0].text, QStringLiteral("File DfLt0000.Q58 is changed. Save the changes ?"));
        EXPECT_EQ(dialogs->boxes()[0].style, ButtonsYesNoCancel | IconQuestion);
        EXPECT_EQ(dialogs->boxes()[0].title, QStringLiteral("Exit"));
        EXPECT_EQ(dialogs->fileAsks().size(), c.dialogAnswer ? 1u : 0u);
        EXPECT_EQ(ed.Dati_Modificati, c.stillModified);
    }
    EXPECT_EQ(QFileInfo(doc(QStringLiteral("yes.Q58"))).size(), 671);

    // The question names the file, not its folder; in Italian.
    state::shell().Offset_Lingua = 0;
    ed.Dati_Modificati = true;
    dialogs->clear();
    dialogs->answer(AnswerNo);
    EXPECT_EQ(Chiedi_Salvataggio(), 7);
    EXPECT_EQ(dialogs->boxes()[0].text,
              QStringLiteral("Le Impostazioni del file yes.Q58 sono cambiate. Salvare i nuovi cambiamenti ?"));
    EXPECT_EQ(dialogs->boxes()[0].title, QStringLiteral("Esci"));
}

TEST(DocumentName, IsWhatFollowsTheLastSlash)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ada/plants/boiler.Q58", "boiler.Q58"},
        {"plants/boiler.Q58", "boiler.Q58"},
        {"DfLt0000.Q58", "DfLt0000.Q58"},
        {"/boiler.Q58", "/boiler.Q58"}, // its only separator is the first character
        {"plants/", ""},
        {"a\\b.Q58", "a\\b.Q58"},
        {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(Nome_File(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}
