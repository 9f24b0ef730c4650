/*
 * Gives sources neutral defaults, so that a concrete source overrides just the questions it can
 * answer. Zero dates, empty texts and zero codes stand for nothing known, and the session and item
 * arguments are ignored because no sessions are kept here.
 */
#include "acquisition/sources/uZemSources.h"

namespace karvelon::acquisition {

TZem_Source::TZem_Source() = default;
TZem_Source::~TZem_Source() = default;

void TZem_Source::DoEvent(TZem_SourceEventType evType, std::uint32_t sessionID,
                          std::int32_t index) {
    // The handler runs on the calling thread before this returns; without a handler the event is
    // lost.
    if (OnEvent) OnEvent(*this, evType, sessionID, index);
}

void TZem_Source::SetActif(bool on) { actif_ = on; }

bool TZem_Source::IsSessionBusy(std::uint32_t) { return false; }

void TZem_Source::SetSessionRequest(std::uint32_t, const std::string&, std::int32_t, int, int,
                                    int, int) {}

TDateTime TZem_Source::GetPeriodEnd(std::uint32_t, std::int32_t) { return 0; }

TDateTime TZem_Source::GetPeriodBegin(std::uint32_t, std::int32_t) { return 0; }

std::string TZem_Source::GetNomFichier(std::uint32_t) { return {}; }

int TZem_Source::GetDataType(std::uint32_t, std::int32_t) { return 0; }

std::string TZem_Source::GetIdentifiant(std::uint32_t, std::int32_t) { return {}; }

TDateTime TZem_Source::GetDownloadDate(std::uint32_t, std::int32_t) { return 0; }

void TZem_Source::GetSessionError(std::uint32_t, std::string& text, int& code) {
    // Both outputs are overwritten, so values from an earlier call don't linger.
    text.clear();
    code = 0;
}

int TZem_Source::GetSessionState(std::uint32_t) { return 0; }

void TZem_Source::TimerStep(std::uint32_t) {}

}  // namespace karvelon::acquisition
