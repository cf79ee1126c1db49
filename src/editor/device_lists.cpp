#include "editor/device_lists.h"

#include "codec/device_identity.h"
#include "platform/numtext.h"
#include "platform/resources.h"
#include "state/state.h"
#include "state/texts.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace editor {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Text ids of the lists' entries, in list order; some depend on the family.
constexpr std::initializer_list<int> tipoIds{36, 37, 38, 39, 40, 41, 42, 183};
constexpr std::initializer_list<int> ptIds{43, 44, 45, 46};
constexpr std::initializer_list<int> filiIds{49, 50, 51};
constexpr int potFamily2Id = 204;
constexpr int potOtherId = 203;
constexpr int currentId = 35;
constexpr int voltageId = 34;

} // namespace

int potentiometerRangeId(int16_t famiglia, int entry)
{
    const int ids[] = {201, 202, famiglia == codec::kFamily2 ? potFamily2Id : potOtherId};
    return entry >= 0 && entry < 3 ? ids[entry] : 0;
}

namespace {

// The text ids of each list's entries for a family, in list order.
struct ListTexts {
    std::vector<int> Tipo, pt, fili, TypePot, Vuscite, Strumento;
};

ListTexts listTexts(int16_t famiglia)
{
    const bool family2 = famiglia == codec::kFamily2;
    ListTexts t{
        tipoIds,
        ptIds,
        filiIds,
        {potentiometerRangeId(famiglia, 0), potentiometerRangeId(famiglia, 1), potentiometerRangeId(famiglia, 2)},
        {currentId},
        {}};
    if (!codec::Has_Current_Output_Only(famiglia))
        t.Vuscite.push_back(voltageId);
    t.Strumento = {31, 32, 33, voltageId, 154};
    if (!family2)
        t.Strumento.push_back(currentId);
    return t;
}

// The lists in the order they are filled, each with its entries' ids.
template <typename Visit> void eachList(const ListeProgramma &l, const ListTexts &t, Visit visit)
{
    visit(l.Tipo, t.Tipo);
    visit(l.pt, t.pt);
    visit(l.fili, t.fili);
    visit(l.TypePot, t.TypePot);
    visit(l.Vuscite, t.Vuscite);
    visit(l.Strumento, t.Strumento);
}

void fillLists(const ListeProgramma &l, int16_t famiglia)
{
    eachList(l, listTexts(famiglia), [](platform::ComboList *list, const std::vector<int> &ids) {
        for (int id : ids)
            list->AddItem(state::resText(id));
        // A combo box selects its first entry by itself when filled, and the callers rely on
        // choosing the entry (and running its handler) themselves.
        list->setListIndex(-1);
    });
}

void setTripsVisible(const ListeProgramma &l, bool visible)
{
    l.Soglie->setVisible(visible);
    l.Frame7->setVisible(visible);
}

} // namespace

QString deviceName(int16_t famiglia, int16_t classe, int16_t modello)
{
    switch (famiglia) {
    case 1: return QStringLiteral("VKR720 / VKR850");
    case 2:
        if (modello == codec::kModel12)
            return QStringLiteral("VKR 602 / VKR 607") + crlf + QStringLiteral("VKR 634") + crlf;
        return QStringLiteral("VKR 602 / VKR 602 IS") + crlf + QStringLiteral("VKR 607 / VKR 607 IS") + crlf
               + QStringLiteral("VKR 633 / VKR 633 IS") + crlf + QStringLiteral("VKR 648 / VKR 649") + crlf
               + QStringLiteral("VKR 720 IS / VKR 850 IS");
    case 3: return QStringLiteral("VKR856");
    case 4:
        if (codec::Has_Trips(classe))
            return QStringLiteral("VKR 856 IS") + crlf + QStringLiteral("VKR 880 / VKR 884");
        return QStringLiteral("VKR 724") + crlf + QStringLiteral("VKR 853 / VKR 853AC") + crlf;
    default: return QString();
    }
}

namespace {

// "( VerSW :  4/ 10/ 0/ 0 )": Str puts the blank before each number that is not negative.
QString identLine(int16_t famiglia, int16_t classe, int16_t variante, int16_t modello)
{
    return QStringLiteral("( VerSW : ") + platform::Str(famiglia) + QStringLiteral("/") + platform::Str(classe)
           + QStringLiteral("/") + platform::Str(variante) + QStringLiteral("/") + platform::Str(modello)
           + QStringLiteral(" )");
}

} // namespace

QString deviceText(int16_t famiglia, int16_t classe, int16_t variante, int16_t modello)
{
    return deviceName(famiglia, classe, modello) + crlf + identLine(famiglia, classe, variante, modello);
}

QStringList everyListEntry()
{
    const std::initializer_list<int> lists[] = {
        tipoIds, ptIds, filiIds, {201, 202, potFamily2Id, potOtherId}, {31, 32, 33, voltageId, 154, currentId}};
    QStringList entries;
    for (const int offset : {0, 300})
        for (const std::initializer_list<int> &ids : lists)
            for (const int id : ids)
                entries << platform::LoadResString(offset + id);
    return entries;
}

int mostDeviceTextLines()
{
    // The name depends on the family, on family 4's class and on family 2's model 12; the
    // identification line is one line whatever its numbers.
    int most = 0;
    for (const int16_t family : {1, 2, 3, 4})
        for (const int16_t klass : {9, 10})
            for (const int16_t model : {int16_t(0), codec::kModel12, codec::kModel13})
                most = std::max(most, int(deviceText(family, klass, 0, model).split(crlf).size()));
    return most;
}

void Carica_Liste(const ListeProgramma &liste, int16_t famiglia)
{
    const codec::DeviceIdentity &id = state::editor().id;

    liste.Tipo->Clear();
    liste.pt->Clear();
    liste.fili->Clear();
    liste.TypePot->Clear();
    liste.Strumento->Clear();
    liste.Vuscite->Clear();

    if (codec::Has_Current_Output_Only(famiglia)) {
        fillLists(liste, famiglia);
        setTripsVisible(liste, false);
    } else if (codec::Is_Known_Family(famiglia)) {
        setTripsVisible(liste, false);
        if (codec::Lists_Show_Trips(famiglia, id.Classe_Disp))
            setTripsVisible(liste, true);
        fillLists(liste, famiglia);
    } else {
        // Not a family we know: offer the inputs and outputs of the family taken in its place
        // rather than empty lists, which would leave every handler without an entry to select.
        fillLists(liste, codec::kFamilyTakenForUnknown);
    }

    // The name goes by the family passed in, the identification line by the shared identity
    // (both callers pass Famiglia_Disp).
    liste.txtMod->setText(deviceName(famiglia, id.Classe_Disp, id.Modello_Disp) + crlf
                          + identLine(id.Famiglia_Disp, id.Classe_Disp, id.Variante_Disp, id.Modello_Disp));
}

void relabelLists(const ListeProgramma &liste, int16_t famiglia)
{
    // A family we do not know was given family 4's lists.
    if (!codec::Is_Known_Family(famiglia))
        famiglia = 4;
    eachList(liste, listTexts(famiglia), [](platform::ComboList *list, const std::vector<int> &ids) {
        for (int i = 0; i < list->ListCount() && i < int(ids.size()); ++i)
            list->setList(i, state::resText(ids[size_t(i)]));
    });
}

} // namespace editor
