#pragma once
// The splash window: the program's pictures, name, version and purpose for about a second.
// Its one-shot timer names the start-up document and closes it.
#include "platform/controls.h"
#include "platform/forms.h"

#include <QLabel>

class logo : public platform::Form {
    Q_OBJECT
public:
    explicit logo(QWidget *parent = nullptr);

    void Form_Load() override;
    void Timer1_Timer();

    QLabel *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    platform::Label *Label2 = nullptr; // version
    platform::Label *Label3 = nullptr; // program name
    platform::Label *Label4 = nullptr; // what the program is
    platform::Timer *Timer1 = nullptr;
};

platform::FormInstance<logo> &logoForm();

namespace shell {

// The start-up document's name for a folder listing: "DfLt" and the number found after the
// last entry beginning with "DfLt" plus 1, at least four digits, "." and the extension;
// "DfLt0000." and the extension when no entry begins with "DfLt".
QString defaultDocumentName(const QStringList &entries, const QString &extension);

} // namespace shell
