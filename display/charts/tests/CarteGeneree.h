#pragma once
// The typical driver card (28 to 30 November 2006: rest, driving 06:00-10:00, work
// 10:00-11:00, driving 11:00-17:00, rest), generated, signed by the test chain and analysed into
// a reading. The test installs the chain as its root first (CertificateStateGuard restores it).
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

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

}  // namespace karvelon::testing
