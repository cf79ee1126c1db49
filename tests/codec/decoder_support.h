#pragma once
// What the decoder tests share: the program's real string table, read from its source file,
// and a decoder input as the window hands it in for a transmitter family.

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "codec/decoder.h"

namespace codec::testing {

// The string table file: "id<TAB>text" lines, "\\", "\t", "\n", "\r" escaped.
inline const std::map<int, std::string> &Strings()
{
    static const std::map<int, std::string> table = [] {
        std::ifstream file(TARVION_STRINGS_FILE, std::ios::binary);
        if (!file)
            throw std::runtime_error("string table missing: " TARVION_STRINGS_FILE);
        std::map<int, std::string> t;
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0)
                continue;
            const int id = std::stoi(line.substr(0, tab));
            std::string text;
            for (std::size_t i = tab + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char n = line[i + 1];
                    const char *esc = n == '\\' ? "\\" : n == 't' ? "\t" : n == 'n' ? "\n" : n == 'r' ? "\r" : nullptr;
                    if (esc) {
                        text += esc;
                        ++i;
                        continue;
                    }
                }
                text += line[i];
            }
            t.emplace(id, text);
        }
        return t;
    }();
    return table;
}

inline constexpr int kItalian = 0, kEnglish = 300;

inline std::string Res(int id, int offset = kEnglish)
{
    const auto it = Strings().find(offset + id);
    return it == Strings().end() ? std::string() : it->second;
}

// The lists as the window fills them for a family (entry texts in list order).
inline ListTexts Lists(int family, int offset)
{
    auto texts = [offset](std::initializer_list<int> ids) {
        std::vector<std::string> v;
        for (int id : ids)
            v.push_back(Res(id, offset));
        return v;
    };
    ListTexts l;
    l.Tipo = texts({36, 37, 38, 39, 40, 41, 42, 183});
    l.pt = texts({43, 44, 45, 46});
    l.fili = texts({49, 50, 51});
    l.TypePot = texts({201, 202, family == 2 ? 204 : 203});
    l.Strumento = family == 2 ? texts({31, 32, 33, 34, 154}) : texts({31, 32, 33, 34, 154, 35});
    return l;
}

// A decoder input for a class-9 transmitter of `family` in language `offset`, window in
// degrees C, direct output, with the locale separator ".".
inline DecoderInput Input(int family, int offset = kEnglish, std::int16_t classe = 9)
{
    DecoderInput in;
    in.id.Famiglia_Disp = static_cast<std::int16_t>(family);
    in.id.Classe_Disp = classe;
    in.id.Modello_Disp = 0;
    in.lists = Lists(family, offset);
    in.text = [offset](int id) { return Res(id, offset); };
    in.Conf_Adc = 32;
    in.Uscita_P_Corr = 4;
    in.Uscita_Q_Corr = 20;
    in.Indice_Cal_Uscita = family == 3 ? 1 : family == 4 ? 2 : 0;
    in.Unita_Display = "  °C";
    return in;
}

} // namespace codec::testing
