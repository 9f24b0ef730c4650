/*
 * Fills the form registry and the model's picture service from one place, so that the model
 * reaches the forms' drawing through an interface.
 */
#include "forms/common/uFormesCommunes.h"

#include "forms/common/uFormCalqueInfraction.h"
#include "forms/common/uFormDebugDecoupInfrac.h"
#include "model/control/uControleServices.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon {

namespace {

class TFormesControle final : public IControleFormes {
public:
    std::optional<TModelBlob> CreateBitmapInfraction(const TInfraction& infraction) const override {
        // The qualifier picks the free function; the bare name would find this member and call
        // itself without end.
        return karvelon::CreateBitmapInfraction(infraction);
    }
};

const TFormesControle kFormesControle;

}  // namespace

void EnregistreFormesCommunes() {
    EnregistreForme<TFormDebugDecoupInfrac>(kFormDebugDecoupInfrac);
    SetControleFormes(&kFormesControle);
}

void RetireFormesCommunes() {
    EnregistreForme(kFormDebugDecoupInfrac, {});
    SetControleFormes(nullptr);
}

}  // namespace karvelon
