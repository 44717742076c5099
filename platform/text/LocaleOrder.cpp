/*
 * Sorts Windows-1252 texts with the Qt collator of a locale: each text is converted to a QString
 * once, a vector of indexes is stable-sorted by comparing those strings, and the texts are then
 * moved into their new order.
 */
#include "platform/text/LocaleOrder.h"

#include "platform/text/AnsiText.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

namespace ovra {

void SortLocaleAware(std::vector<std::string>& list, std::string_view locale) {
    // An empty locale leaves the collator on QLocale's default.
    QCollator collator = locale.empty() ? QCollator() : QCollator(QLocale(QString::fromLatin1(locale)));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QString> texts;
    texts.reserve(list.size());
    for (const std::string& text : list)
        texts.push_back(QString::fromStdString(AnsiToUtf8(text)));
    // Sorting indexes keeps each text paired with its converted form and converts nothing during
    // the comparisons.
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return collator.compare(texts[a], texts[b]) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(list.size());
    // order is a permutation, so each element of list is moved from exactly once.
    for (const size_t i : order)
        sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

} // namespace ovra
