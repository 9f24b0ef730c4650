#pragma once
// The departments, in consultation only, with the page of the current department's communes.
#include <memory>

#include "forms/reference/uFormReferenceListe.h"

namespace karvelon {

class TFormLieuDepartement final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormLieuDepartement(QWidget* owner, std::string titre, TModelSpace& reference);
    ~TFormLieuDepartement() override;

    // The communes of the current department.
    TModelListHandle& Communes() { return *communes_; }
    TzemBoldGrid& GrilleCommunes() { return *grilleCommunes_; }

private:
    std::unique_ptr<TModelListHandle> communes_;
    TzemBoldGrid* grilleCommunes_ = nullptr;
};

}  // namespace karvelon
