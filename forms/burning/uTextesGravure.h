#pragma once
// The texts of the burning dialog: the main program's come from the texts catalogue (they follow
// the language), the backup program's are its own French texts.
#include <string>

namespace karvelon {

class TFormLocalisationConst;

class ITextesGravure {
public:
    virtual ~ITextesGravure();
    virtual std::string ErreurInitialisation() const = 0;
    virtual std::string EffacerToutesLesDonnees() const = 0;
    virtual std::string Effacement() const = 0;
    virtual std::string DisqueNonEffacable() const = 0;
    virtual std::string ErreurEffacementDisque() const = 0;
    virtual std::string EffacementSucces() const = 0;
    virtual std::string VeuillezPatienter() const = 0;
    virtual std::string ConfirmationGravure() const = 0;
    virtual std::string Gravure() const = 0;
    virtual std::string ErreurGravureCD() const = 0;
    virtual std::string GravureCDOK() const = 0;
    // The lack-of-space message, the free space and the image's size written in, on two lines.
    virtual std::string EspaceInsuffisant(const std::string& libre, const std::string& image) const = 0;
};

// The texts catalogue's labels, read at each call (not owned; it outlives this object).
class TTextesGravureCatalogue final : public ITextesGravure {
public:
    explicit TTextesGravureCatalogue(const TFormLocalisationConst& textes) : textes_(textes) {}
    std::string ErreurInitialisation() const override;
    std::string EffacerToutesLesDonnees() const override;
    std::string Effacement() const override;
    std::string DisqueNonEffacable() const override;
    std::string ErreurEffacementDisque() const override;
    std::string EffacementSucces() const override;
    std::string VeuillezPatienter() const override;
    std::string ConfirmationGravure() const override;
    std::string Gravure() const override;
    std::string ErreurGravureCD() const override;
    std::string GravureCDOK() const override;
    std::string EspaceInsuffisant(const std::string& libre, const std::string& image) const override;

private:
    const TFormLocalisationConst& textes_;
};

// The backup program's built-in French texts.
class TTextesGravureSauvegarde final : public ITextesGravure {
public:
    std::string ErreurInitialisation() const override { return "Erreur initialisation ASPI"; }
    std::string EffacerToutesLesDonnees() const override {
        return "Toutes les données du disque vont être effacées, continuer ?";
    }
    std::string Effacement() const override { return "Effacement en cours."; }
    std::string DisqueNonEffacable() const override { return "Le disque n'est pas effaçable"; }
    std::string ErreurEffacementDisque() const override { return "Erreur lors de l'effacement du disque."; }
    std::string EffacementSucces() const override { return "Effacement réalisé avec succès."; }
    std::string VeuillezPatienter() const override { return "Veuillez patienter"; }
    std::string ConfirmationGravure() const override { return "Etes-vous sûrs de vouloir graver les données ?"; }
    std::string Gravure() const override { return "Gravure en cours."; }
    std::string ErreurGravureCD() const override { return "Erreur lors de la gravure du Cd : "; }
    std::string GravureCDOK() const override { return "Gravure réalisée avec succès."; }
    std::string EspaceInsuffisant(const std::string& libre, const std::string& image) const override;
};

}  // namespace karvelon
