/*
 * Maps encoding labels to the encodings browsers decode pages in, using one constant table that
 * pairs each encoding with a blank-separated list of its labels. EncodingForLabel trims the label,
 * lowers its ASCII letters and searches each list for the label as a whole word. The entries it
 * returns point into the static table, so they stay valid for the whole program. Utf8Encoding and
 * Windows1252Encoding hand out fixed rows, and IsUtf16 tells the two UTF-16 rows apart from the
 * rest by name.
 */
#include "platform/host/TextEncoding.h"

#include <algorithm>
#include <array>
#include <string>

namespace ovra {

namespace {

using Decoder = TextEncoding::Decoder;

struct LabelledEncoding {
    // Rows that share an iconvName still differ by name. ISO-8859-8 and ISO-8859-8-I both convert
    // with ISO-8859-8, and GBK and gb18030 both convert with GB18030.
    TextEncoding encoding;
    std::string_view labels; // lower case, each followed by a blank
};

// The Encoding Standard's encodings with every label that names them. Where glibc's converter of the same
// name decodes otherwise than browsers do, the one that decodes like them is named: browsers read Shift_JIS as
// Microsoft's code page 932 (0x5C is "\", not "¥"), EUC-KR as its superset 949, GBK as GB18030, Big5 as
// Big5-HKSCS and KOI8-U with the Belarusian letters of KOI8-RU.
constexpr std::array kEncodings{
    LabelledEncoding{{"UTF-8", Decoder::Utf8, nullptr},
                     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 "
                     "x-unicode20utf8 "},
    LabelledEncoding{{"IBM866", Decoder::Iconv, "IBM866"}, "866 cp866 csibm866 ibm866 "},
    LabelledEncoding{{"ISO-8859-2", Decoder::Iconv, "ISO-8859-2"},
                     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2 "},
    LabelledEncoding{{"ISO-8859-3", Decoder::Iconv, "ISO-8859-3"},
                     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3 "},
    LabelledEncoding{{"ISO-8859-4", Decoder::Iconv, "ISO-8859-4"},
                     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4 "},
    LabelledEncoding{{"ISO-8859-5", Decoder::Iconv, "ISO-8859-5"},
                     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
                     "iso_8859-5:1988 "},
    LabelledEncoding{{"ISO-8859-6", Decoder::Iconv, "ISO-8859-6"},
                     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
                     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987 "},
    LabelledEncoding{{"ISO-8859-7", Decoder::Iconv, "ISO-8859-7"},
                     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
                     "iso_8859-7 iso_8859-7:1987 sun_eu_greek "},
    LabelledEncoding{{"ISO-8859-8", Decoder::Iconv, "ISO-8859-8"},
                     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
                     "iso_8859-8 iso_8859-8:1988 visual "},
    LabelledEncoding{{"ISO-8859-8-I", Decoder::Iconv, "ISO-8859-8"}, "csiso88598i iso-8859-8-i logical "},
    LabelledEncoding{{"ISO-8859-10", Decoder::Iconv, "ISO-8859-10"},
                     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6 "},
    LabelledEncoding{{"ISO-8859-13", Decoder::Iconv, "ISO-8859-13"}, "iso-8859-13 iso8859-13 iso885913 "},
    LabelledEncoding{{"ISO-8859-14", Decoder::Iconv, "ISO-8859-14"}, "iso-8859-14 iso8859-14 iso885914 "},
    LabelledEncoding{{"ISO-8859-15", Decoder::Iconv, "ISO-8859-15"},
                     "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9 "},
    LabelledEncoding{{"ISO-8859-16", Decoder::Iconv, "ISO-8859-16"}, "iso-8859-16 "},
    LabelledEncoding{{"KOI8-R", Decoder::Iconv, "KOI8-R"}, "cskoi8r koi koi8 koi8-r koi8_r "},
    LabelledEncoding{{"KOI8-U", Decoder::Iconv, "KOI8-RU"}, "koi8-ru koi8-u "},
    LabelledEncoding{{"macintosh", Decoder::Iconv, "MACINTOSH"}, "csmacintosh mac macintosh x-mac-roman "},
    LabelledEncoding{{"windows-874", Decoder::Iconv, "CP874"},
                     "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874 "},
    LabelledEncoding{{"windows-1250", Decoder::Iconv, "CP1250"}, "cp1250 windows-1250 x-cp1250 "},
    LabelledEncoding{{"windows-1251", Decoder::Iconv, "CP1251"}, "cp1251 windows-1251 x-cp1251 "},
    LabelledEncoding{{"windows-1252", Decoder::Windows1252, nullptr},
                     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
                     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252 "},
    LabelledEncoding{{"windows-1253", Decoder::Iconv, "CP1253"}, "cp1253 windows-1253 x-cp1253 "},
    LabelledEncoding{{"windows-1254", Decoder::Iconv, "CP1254"},
                     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
                     "latin5 windows-1254 x-cp1254 "},
    LabelledEncoding{{"windows-1255", Decoder::Iconv, "CP1255"}, "cp1255 windows-1255 x-cp1255 "},
    LabelledEncoding{{"windows-1256", Decoder::Iconv, "CP1256"}, "cp1256 windows-1256 x-cp1256 "},
    LabelledEncoding{{"windows-1257", Decoder::Iconv, "CP1257"}, "cp1257 windows-1257 x-cp1257 "},
    LabelledEncoding{{"windows-1258", Decoder::Iconv, "CP1258"}, "cp1258 windows-1258 x-cp1258 "},
    LabelledEncoding{{"x-mac-cyrillic", Decoder::Iconv, "MAC-CYRILLIC"}, "x-mac-cyrillic x-mac-ukrainian "},
    LabelledEncoding{{"GBK", Decoder::Iconv, "GB18030"},
                     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk "},
    LabelledEncoding{{"gb18030", Decoder::Iconv, "GB18030"}, "gb18030 "},
    LabelledEncoding{{"Big5", Decoder::Iconv, "BIG5-HKSCS"}, "big5 big5-hkscs cn-big5 csbig5 x-x-big5 "},
    LabelledEncoding{{"EUC-JP", Decoder::Iconv, "EUC-JP"}, "cseucpkdfmtjapanese euc-jp x-euc-jp "},
    LabelledEncoding{{"ISO-2022-JP", Decoder::Iconv, "ISO-2022-JP"}, "csiso2022jp iso-2022-jp "},
    LabelledEncoding{{"Shift_JIS", Decoder::Iconv, "CP932"},
                     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis "},
    LabelledEncoding{{"EUC-KR", Decoder::Iconv, "CP949"},
                     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
                     "ksc_5601 windows-949 "},
    LabelledEncoding{{"replacement", Decoder::Replacement, nullptr},
                     "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement "},
    LabelledEncoding{{"UTF-16BE", Decoder::Iconv, "UTF-16BE"}, "unicodefffe utf-16be "},
    LabelledEncoding{{"UTF-16LE", Decoder::Iconv, "UTF-16LE"},
                     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le "},
    LabelledEncoding{{"x-user-defined", Decoder::UserDefined, nullptr}, "x-user-defined "},
};

} // namespace

// Only IsAsciiWhitespace's five characters are trimmed. " Windows-1251 \n" therefore finds
// windows-1251, while any other byte at the ends stays part of the label and makes it unknown.
const TextEncoding* EncodingForLabel(std::string_view label) {
    while (!label.empty() && IsAsciiWhitespace(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && IsAsciiWhitespace(label.back()))
        label.remove_suffix(1);
    // Labels are single words: a blank inside would match across two of them in the lists above.
    if (label.empty() || label.size() > 32 || std::any_of(label.begin(), label.end(), IsAsciiWhitespace))
        return nullptr;
    // The key is the lowered label followed by a blank, matching the list format, so "Latin1"
    // becomes "latin1 ". The 32-character limit above only refuses text longer than any listed
    // label; the longest, "cseucpkdfmtjapanese", has 19 characters.
    std::string key;
    for (const char c : label)
        key += AsciiLower(c);
    // The trailing blank forces a match to end where a listed label ends, so "utf" finds nothing
    // in "utf-8 ".
    key += ' ';
    // Rows are searched in table order, and the first whole-word match wins.
    for (const LabelledEncoding& entry : kEncodings) {
        // Every occurrence is tried, since the first may sit inside a longer label. For "gb2312",
        // the key "gb2312 " is first found inside "csgb2312 " after an "s" and passed over, then
        // found again after the blank that ends "csiso58gb231280 ", which returns GBK.
        for (auto at = entry.labels.find(key); at != std::string_view::npos; at = entry.labels.find(key, at + 1)) {
            if (at == 0 || entry.labels[at - 1] == ' ') // a whole label, not the end of one ("csgb2312")
                return &entry.encoding;
        }
    }
    return nullptr;
}

const TextEncoding& Utf8Encoding() {
    // This depends on the UTF-8 row staying first in kEncodings; moving that row would change what
    // this returns.
    return kEncodings.front().encoding;
}

const TextEncoding& Windows1252Encoding() {
    // The row is found by label rather than by position, and the dereference is valid because
    // "windows-1252" is listed in the windows-1252 row. The lookup runs again on each call.
    return *EncodingForLabel("windows-1252");
}

bool IsUtf16(const TextEncoding& encoding) {
    // This compares the standard names, so encodings found through labels such as "utf-16" (which
    // resolves to UTF-16LE) or "unicodefffe" (UTF-16BE) count as well.
    return encoding.name == "UTF-16BE" || encoding.name == "UTF-16LE";
}

} // namespace ovra
