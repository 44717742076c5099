#pragma once
// The messages of a live page's page-side script (LivePage.js), read into the mirror's terms, and the
// add-on's changes written for it. A message the script did not write (cut short, of the wrong shape) reads
// as far as it goes: nothing in it can make more of the page than it names.

#include "platform/host/PageMirror.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ovra::live {

// What the page-side script writes down once its page has loaded.
struct LiveSnapshot {
    std::string documentKey;
    std::vector<LiveFrame> frames;
};

[[nodiscard]] std::vector<SnapshotNode> ParseNodes(const QJsonArray& list);
[[nodiscard]] std::vector<LiveFrame> ParseFrames(const QJsonArray& list);
// A snapshot's text ({"doc": key, "frames": [...]}), read in one pass: a page has tens of thousands of
// nodes. Text that is not JSON reads as an empty snapshot.
[[nodiscard]] LiveSnapshot ParseSnapshot(QStringView text);
[[nodiscard]] std::vector<PageUpdate> ParseUpdates(const QJsonArray& list);
// A field event; none for an event name the mirror does not know.
[[nodiscard]] std::optional<LivePageEvent> ParseEvent(const QJsonObject& message);
// A message's sequence number ("q", "a"); 0 for anything but a whole number from 0 to 2^53.
[[nodiscard]] long long SequenceNumber(const QJsonValue& value);
// [[node id, property, value], ...], values in UTF-8.
[[nodiscard]] QString ChangesJson(const std::vector<PageChange>& changes);

} // namespace ovra::live
