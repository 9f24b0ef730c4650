#pragma once

#include <QtWidgets/QApplication>

namespace karvelon {

// The busy cursor for one scope, restored also on failure.
class TSablier {
public:
    TSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSablier() { QApplication::restoreOverrideCursor(); }
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;
};

}  // namespace karvelon
