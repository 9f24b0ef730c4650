#pragma once
// The reference-table forms: registration of each form's factory under its class name, and the
// members of the family that have no rule beyond their line of the table.
#include <string>

#include "forms/reference/uFormReferenceListe.h"

namespace karvelon {

// Registers every reference-table form (made with its owner, the language code as title and the
// installed persistence module's reference space; none without a module).
void EnregistreFormesReference();

class TFormControleurGrade final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormControleurGrade(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormControleurGrade")) {}
};

class TFormFET final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormFET(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormFET")) {}
};

class TFormCategoriePermis final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormCategoriePermis(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormCategoriePermis")) {}
};

class TFormPays final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormPays(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormPays")) {}
};

class TFormLieuCommune final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormLieuCommune(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormLieuCommune")) {}
};

class TFormLieuVoie final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormLieuVoie(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormLieuVoie")) {}
};

class TFormMarque final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormMarque(QWidget* owner, std::string titre, TModelSpace& reference)
        : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormMarque")) {}
};

}  // namespace karvelon
