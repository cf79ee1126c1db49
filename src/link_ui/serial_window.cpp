#include "link_ui/serial_window.h"

#include "link/serial_number.h"
#include "link_ui/window_views.h"
#include "platform/dialogs.h"
#include "platform/numtext.h"
#include "platform/run_time_error.h"
#include "state/state.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>

namespace {

QFont boxFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}

} // namespace

serial::serial(QWidget *parent)
    : platform::Form(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                 | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Serial Number"));
    centreOnScreenWhenShown();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(6);

    cmd_leggiserial = new platform::CommandButton(QStringLiteral("READ"), this);
    auto box = [this](int widthChars) {
        auto *b = new platform::TextBox(this);
        b->setFont(boxFont());
        b->setAlignment(Qt::AlignCenter);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * widthChars + 16);
        return b;
    };
    id_Cliente = box(4);
    ordine = box(4);
    anno = box(3);
    progressivo = box(6);
    auto slash = [this] {
        auto *l = new platform::Label(QStringLiteral("/"), this);
        l->setFont(boxFont());
        return l;
    };

    // One row that reads as the number: customer id / order / year / progressive.
    grid->addWidget(cmd_leggiserial, 0, 0, Qt::AlignLeft);
    grid->addWidget(id_Cliente, 0, 1);
    grid->addWidget(slash(), 0, 2);
    grid->addWidget(ordine, 0, 3);
    grid->addWidget(slash(), 0, 4);
    grid->addWidget(anno, 0, 5);
    grid->addWidget(slash(), 0, 6);
    grid->addWidget(progressivo, 0, 7);

    const QString texts[4] = {QStringLiteral("ID Cliente / ID Customer"), QStringLiteral("Ordine / Order"),
                              QStringLiteral("Anno / Year"), QStringLiteral("Identificatore / Identifier")};
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(9.75);
    for (int i = 0; i < 4; ++i) {
        captions[size_t(i)] = new platform::Label(texts[i], this);
        captions[size_t(i)]->setFont(captionFont);
        // The captions keep to the first column, so that every box, and the line that joins
        // it to its caption, lies to the right of the caption's text.
        grid->addWidget(captions[size_t(i)], 1 + i, 0);
    }
    grid->setRowMinimumHeight(0, 40);

    setTabOrder(anno, progressivo);
    setTabOrder(progressivo, cmd_leggiserial);
    setTabOrder(cmd_leggiserial, id_Cliente);
    setTabOrder(id_Cliente, ordine);
    setTabOrder(ordine, anno);

    cmd_leggiserial->Click = [this] { cmd_leggiserial_Click(); };
    anno->LostFocus = [this] { anno_LostFocus(); };
    progressivo->LostFocus = [this] { progressivo_LostFocus(); };
    // No button closes the window: Escape does, as its close box.
    useDialogKeys(nullptr, nullptr);
}

platform::FormInstance<serial> &serialForm()
{
    static platform::FormInstance<serial> instance;
    return instance;
}

void serial::Form_Load()
{
    fill();
    anno->setFocus(Qt::OtherFocusReason);
}

void serial::Form_Unload() {}

void serial::fillYear()
{
    anno->setText(platform::Format(state::link().Numero_Serie[2] + 5, QStringLiteral("00")));
}

void serial::fillProgressive()
{
    progressivo->setText(QString::number(state::link().Numero_Serie[4]));
}

void serial::fill()
{
    const auto &number = state::link().Numero_Serie;
    id_Cliente->setText(QString::number(number[1]));
    fillYear();
    ordine->setText(QString::number(number[3]));
    fillProgressive();
}

void serial::cmd_leggiserial_Click()
{
    // One exchange at a time: a READ while another device job (or this READ) is exchanging
    // frames would interleave its frames with that job's.
    auto &link = state::link();
    if (link.deviceBusy)
        return;
    QPointer<serial> self(this);
    setCursor(Qt::WaitCursor);
    bool read = false;
    {
        state::DeviceJob job;
        try {
            read = Leggi_Seriale(windowSerialItem());
        } catch (const platform::RunTimeError &) {
            // A port that went away counts as a failed read.
            read = false;
        }
    }
    // The window was closed while the read ran: its boxes are gone, the result with them.
    if (!self || isUnloaded())
        return;
    if (read) {
        fill();
    } else {
        for (platform::TextBox *b : {id_Cliente, anno, ordine, progressivo})
            b->setText(QStringLiteral("0"));
    }
    unsetCursor();
}

void serial::anno_LostFocus()
{
    const double year = platform::Val(anno->Text());
    if (year > 20 || year < 5) {
        platform::MsgBox(QStringLiteral("L'anno deve essere compreso tra 05 (2005) e 20 (2020)"), platform::ButtonsOk);
        fillYear();
    }
}

void serial::progressivo_LostFocus()
{
    const double number = platform::Val(progressivo->Text());
    if (number > 8000 || number < 0) {
        platform::MsgBox(QStringLiteral("Il Numero Progressivo deve essere compreso tra 0 e 8000"),
                         platform::ButtonsOk);
        fillProgressive();
    }
}

void serial::paintEvent(QPaintEvent *event)
{
    platform::Form::paintEvent(event);
    // Each caption is joined to its box: customer id, order, year, progressive.
    const platform::TextBox *boxes[4] = {id_Cliente, ordine, anno, progressivo};
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < 4; ++i) {
        const QRect c = captions[size_t(i)]->geometry();
        const QRect b = boxes[i]->geometry();
        const int y = c.center().y();
        const int x = b.center().x();
        p.drawLine(c.left() + captions[size_t(i)]->fontMetrics().horizontalAdvance(captions[size_t(i)]->text()) + 4, y,
                   x, y);
        p.drawLine(x, y, x, b.bottom() + 1);
    }
}
