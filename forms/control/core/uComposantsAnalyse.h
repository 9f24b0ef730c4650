#pragma once
// An analyser over a file source of its own: what the control form and its company page read
// stored and handed-over tachograph files with.
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

struct TComposantsAnalyse {
    TComposantsAnalyse() {
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
    }
    ~TComposantsAnalyse() { analyse.SetzemSourceManager(nullptr); }
    TComposantsAnalyse(const TComposantsAnalyse&) = delete;
    TComposantsAnalyse& operator=(const TComposantsAnalyse&) = delete;

    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
};

}  // namespace karvelon
