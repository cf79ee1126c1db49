#pragma once
// A value kept behind a control: what a read-back or a document's open puts behind what a
// control shows for it (a text that rounds it, a table cell, the regulators beside an output
// end, the trips a read showed), so that the run, a save and a language switch hand on the
// value itself while the control still shows what it showed then. There is one rule for when
// it holds: what the control shows now is what it showed when the value was kept. The control
// is compared as it stands, so an edit and an edit back to the same showing give the value
// again; a write by code that stands for a new value drops it (`drop`), as does a new read.
#include <optional>
#include <utility>

namespace codec {

template <class Shown, class Value> class Kept {
public:
    Kept() = default;
    Kept(Shown shown, Value value) : kept_(Entry{std::move(shown), std::move(value)}) {}

    // Puts the value behind what the control shows now, in place of what was kept before.
    void keep(Shown shown, Value value) { kept_ = Entry{std::move(shown), std::move(value)}; }
    // Nothing kept any more.
    void drop() { kept_.reset(); }
    bool isKept() const { return kept_.has_value(); }

    // The one rule: the value while the control shows what it showed when the value was kept.
    std::optional<Value> whileShown(const Shown &now) const
    {
        if (kept_ && kept_->shown == now)
            return kept_->value;
        return std::nullopt;
    }
    // The control shows the same value in another form (a text tidied, "20." as "20"): a value
    // that held before the change stays behind the new form.
    void reshow(const Shown &before, Shown now)
    {
        if (whileShown(before))
            kept_->shown = std::move(now);
    }

    friend bool operator==(const Kept &, const Kept &) = default;

private:
    struct Entry {
        Shown shown;
        Value value;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    std::optional<Entry> kept_;
};

// The values kept behind a range's two ends, in the one shape in which the decoder hands them
// to the window and the window hands them to the run: an end is none where its text stands for
// itself (or, handed to the run, where its box no longer shows the text it was kept behind).
struct KeptEnds {
    std::optional<double> min, max;
    bool both() const { return min && max; }
    friend bool operator==(const KeptEnds &, const KeptEnds &) = default;
};

} // namespace codec
