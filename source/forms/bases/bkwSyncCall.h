#pragma once

#include <QString>

#include <optional>
#include <vector>

// The one engine operation a maintenance form syncs its record with, and its
// arguments: fixed logical values and, where an argument is empty, the
// primary key of the form's current record, read when the sync runs (never
// when the form is made, so the row the user is on is the one that goes).
struct bkwSyncCall {
    QString operation;
    std::vector<std::optional<bool>> arguments;

    bool isEmpty() const { return operation.isEmpty(); }
    // The record key's place in an argument list.
    static constexpr std::nullopt_t recordKey = std::nullopt;
};
