#pragma once

#include <QApplication>
#include <QCursor>

namespace norva::search {

// The hourglass for the length of a scope: database work started from a
// dialog can fail half-way, and the user must get the normal cursor back
// whatever happened.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace norva::search
