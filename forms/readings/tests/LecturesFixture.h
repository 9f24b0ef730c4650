#pragma once
// Readings made from the test writers' card files and vehicle-unit transfers, read through the
// analysis as an import reads them (signatures not checked).
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

inline std::unique_ptr<TzemLecture> LitFichier1B(const ByteVector& octets, const std::string& nom) {
    std::stringstream flux(std::string(octets.begin(), octets.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &flux;
    source.binaryFileName = nom;
    source.VerificationSignature = false;
    auto lecture = std::make_unique<TzemLecture>();
    TzemAnalyse analyse;
    TDateTime date = 0;
    EXPECT_TRUE(analyse.FillLecture(source, *lecture, date, 0, false));
    return lecture;
}

// The typical card of the kind (driver and workshop: 28 to 30 November 2006).
inline std::unique_ptr<TzemLecture> LitCarte(CardKind kind) {
    return LitFichier1B(MakeCardFile(TypicalCardContent(kind)).Build(), "C_CARTE.C1B");
}

// The typical driver card with its activity days from 20 November on (eleven days).
inline std::unique_ptr<TzemLecture> LitCarteOnzeJours() {
    CardFileContent contenu = TypicalCardContent(CardKind::Driver);
    std::vector<CardDailyRecord>& jours = contenu.activity.days;
    for (int jour = 27; jour >= 20; --jour) {
        CardDailyRecord avant = jours.front();
        avant.date = EncodeDate(2006, 11, jour);
        avant.presenceCounter = static_cast<std::uint16_t>(jour);
        jours.insert(jours.begin(), avant);
    }
    return LitFichier1B(MakeCardFile(contenu).Build(), "C_CARTE.C1B");
}

// The typical transfer downloaded on 1 December 2006 at 10:00, two days of the driver slot; the
// co-driver slot is available from 08:00 to 12:00 on 30 November.
inline VuTransferContent ContenuVu() {
    VuTransferContent contenu = TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0));
    std::vector<std::uint16_t>& changes = contenu.days.back().changes;
    changes.back() = ActivityChange(1, false, false, 0, 0);
    changes.push_back(ActivityChange(1, false, false, 1, 480));
    changes.push_back(ActivityChange(1, false, false, 0, 720));
    return contenu;
}

inline std::unique_ptr<TzemLecture> LitVu() { return LitFichier1B(MakeVuTransfer(ContenuVu()).Build(), "M_VU.V1B"); }

}  // namespace karvelon::testing
