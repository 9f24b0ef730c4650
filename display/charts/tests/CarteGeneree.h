#pragma once
// The typical driver card (28 to 30 November 2006: rest, driving 06:00-10:00, work
// 10:00-11:00, driving 11:00-17:00, rest), generated, signed by the test chain and analysed into
// a reading; the fixture of the tests that show it, with its manager, base, query and selection.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/core/zemPlages.h"
#include "display/testing/GuiTest.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemSelectionActivite2.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

// The chain must be the test root (CarteFixture installs it).
inline bool LitCarteGeneree(TzemLecture& lecture) {
    const TTestCertificateChain& chain = TTestCertificateChain::Get();
    CardFileContent card = TypicalCardContent(CardKind::Driver);
    card.caCertificate = chain.CACertificate();
    card.cardCertificate = chain.CardCertificate();
    card.signer = chain.CardSigner();
    const std::vector<std::uint8_t> bytes = MakeCardFile(card).Build();
    std::stringstream stream(std::string(bytes.begin(), bytes.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    source.binaryFileName = "C_CARTE.C1B";
    source.VerificationSignature = true;
    TzemAnalyse analyse;
    TDateTime date = 0;
    return analyse.FillLecture(source, lecture, date, 0, false);
}

class CarteFixture : public GuiTest {
protected:
    void SetUp() override {
        GetDateSettings().EnableLocalTime = false;
        TTestCertificateChain::Get().InstallAsTestRoot();
    }
    // Reads the card and merges it for the query and its selection.
    void OuvreCarte() {
        ASSERT_TRUE(LitCarteGeneree(lecture));
        manager.SetTypeProprietaire(tpConducteur);
        ASSERT_NE(manager.AddLecture(&lecture, true), nullptr);
        manager.Rebuild(false);
        base.SetlectureManager(&manager);
        query.SetzemEventBase(&base);
        query.SetFZemSelectionActivite(&selection);
    }

    DateSettingsGuard dates;
    CertificateStateGuard certificates;
    TzemLecture lecture;
    TzemLectureManager manager;
    TzemEventBase base;
    TzemEventQuery query;
    TzemSelectionActiviteEvent selection;
    TzemPlage plage;
};

}  // namespace karvelon::testing
