#pragma once
// A page a hostile site can serve to make the fill's index of field names large: a form of `fields` labelled
// fields whose names are all different from their first characters on and `length` characters long (1,000
// of 4,000 make 4 MB of names). bench/pages/long_names.py writes the same page to a file.

#include <string>

namespace ovra::bench {

[[nodiscard]] inline std::string LongNamesPage(int fields, int length) {
    std::string html = "<form action=/go>";
    for (int i = 0; i < fields; ++i) {
        std::string name = "f" + std::to_string(i);
        name.resize(static_cast<std::size_t>(length), 'x');
        html += "<label>Field " + std::to_string(i) + "</label><input name=" + name + ">\n";
    }
    return html + "</form>";
}

} // namespace ovra::bench
