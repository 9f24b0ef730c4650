#pragma once
// A control with two drivers in a control space, and a reference space holding infringement types
// of two regulations.
#include <gtest/gtest.h>

#include <string>

#include "model/results/uRecapInfraction.h"

namespace karvelon::recaptest {

// The SET profile, switched by the test.
class TFakeProfil : public IRecapProfil {
public:
    bool PaysSet = false;
    bool IsPaysSet() const override { return PaysSet; }
};

class RecapTest : public ::testing::Test {
protected:
    RecapTest();
    ~RecapTest() override;

    TInfractionReglementation& Reglementation(const std::string& systemeID);
    TInfractionType& Type(const std::string& natinf, const std::string& nomReduit,
                          TInfractionReglementation* reglementation);
    TInfraction& Infraction(TConducteur& conducteur, const std::string& natinf, bool flagOk,
                            const std::string& codeEU = "", const std::string& gravite = "",
                            std::int32_t montant = 0);

    TFakeProfil profil;
    TModelSpace reference;
    TModelSpace space;
    TControle* controle = nullptr;
    TConducteur* ue = nullptr;    // a driver of the "UE" regulation
    TConducteur* aetr = nullptr;  // a driver of the "AETR" regulation
};

}  // namespace karvelon::recaptest
