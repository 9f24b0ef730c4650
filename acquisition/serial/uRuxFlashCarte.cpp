/*
 * Reads a driver card's stored file block by block and fills a summary with the card number, the
 * holder and the period of the activities. ScanneCarteCle walks the blocks and hands the content
 * of the three kinds it knows to small readers, which parse it through a stream. The application
 * block must come before the two others, because its card type decides whether a holder is read
 * and its length sizes the activity buffer. When the scan stops early, the summary keeps what was
 * filled so far.
 */
#include "acquisition/serial/uRuxFlashCarte.h"

#include <optional>
#include <sstream>

#include "acquisition/sources/uZemStreamScan.h"
#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCardIdent1B.h"

namespace karvelon::acquisition {

namespace {

constexpr std::size_t kEnteteBloc = 5;
constexpr std::uint16_t kEfApplication = 0x0501;
constexpr std::uint16_t kEfActivites = 0x0504;
constexpr std::uint16_t kEfIdentification = 0x0520;
constexpr std::uint8_t kCarteConducteur = 1;

std::istringstream Flux(std::span<const std::uint8_t> bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

struct TApplication {
    std::uint8_t typeCarte = 0;
    std::uint16_t longueurActivites = 0;
};

TApplication LitApplication(std::span<const std::uint8_t> content) {
    auto stream = Flux(content);
    TCardAplicationIdentification application;
    application.LoadFromStream(stream);
    return {application.typeOfTachographCardId, application.activityStructureLength};
}

void LitIdentification(std::span<const std::uint8_t> content, const TApplication& application,
                       TResumeCarteCle& resume) {
    auto stream = Flux(content);
    TCardIdentification identification;
    identification.LoadFromStream(stream);
    resume.Identification = true;
    resume.NumeroCarte = identification.GetCardNumber();
    resume.Nation = identification.cardIssuingMemberState;
    if (application.typeCarte != kCarteConducteur) return;
    // The holder's fields follow the card's in the same block, so this read continues where the
    // identification left the stream; the order of the two reads matters.
    TDriverCardHolderIdentification holder;
    holder.LoadFromStream(stream);
    resume.Titulaire = true;
    resume.Nom = holder.GetHolderSurname();
    resume.Prenoms = holder.GetHolderFirstNames();
}

void LitActivites(std::span<const std::uint8_t> content, const TApplication& application,
                  TResumeCarteCle& resume) {
    auto stream = Flux(content);
    std::uint16_t oldest = 0;
    std::uint16_t newest = 0;
    ReadWordBE(stream, oldest);
    ReadWordBE(stream, newest);
    std::vector<std::uint8_t> buffer;
    ReadBytes(stream, buffer, application.longueurActivites);
    const TActivityWalk walk =
        WalkActivityRecords(buffer, application.longueurActivites, oldest, newest);
    // A zero date from the walk stays 0, the summary's mark for none; converted, it would show up
    // as a real day in 1970.
    resume.DebutActivites = walk.firstDate != 0 ? TimeRealToDate(walk.firstDate) : 0;
    resume.FinActivites = walk.lastDate != 0 ? TimeRealToDate(walk.lastDate) : 0;
}

}  // namespace

TResumeCarteCle ScanneCarteCle(std::span<const std::uint8_t> data) {
    TResumeCarteCle resume;
    std::optional<TApplication> application;
    std::size_t position = 0;
    // The subtraction cannot wrap, because the length test below keeps position within the data.
    while (data.size() - position > kEnteteBloc) {
        const auto id = static_cast<std::uint16_t>((data[position] << 8) | data[position + 1]);
        const std::uint8_t kind = data[position + 2];
        const std::size_t length = (std::size_t{data[position + 3]} << 8) | data[position + 4];
        if (length > data.size() - position - kEnteteBloc) break;
        const auto content = data.subspan(position + kEnteteBloc, length);
        if (kind == 0) {
            // The calls below dereference application, so the scan has to end here while it is
            // still empty.
            if ((id == kEfIdentification || id == kEfActivites) && !application) break;
            if (id == kEfApplication) application = LitApplication(content);
            if (id == kEfIdentification) LitIdentification(content, *application, resume);
            if (id == kEfActivites) LitActivites(content, *application, resume);
        }
        position += kEnteteBloc + length;
    }
    return resume;
}

}  // namespace karvelon::acquisition
