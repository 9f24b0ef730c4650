/*
 * Extends the generic reference form with a second page, whose read-only grid lists the communes
 * reached from the current department, sorted by name, and so follows the selection in the main
 * grid.
 */
#include "forms/reference/uFormLieuDepartement.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QTabWidget>

#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemQtSupport.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

TFormLieuDepartement::TFormLieuDepartement(QWidget* owner, std::string titre, TModelSpace& reference)
    : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormLieuDepartement")),
      communes_(std::make_unique<TModelListHandle>()) {
    communes_->SetOrder(OrderByText<TLieuCommune>([](const TLieuCommune& c) { return c.GetCommune(); }));
    communes_->SetRoot(&BoldListHandle().CurrentHandle(), "rLieuCommune");
    auto* page = MakeChild<QWidget>(&Pages());
    page->setObjectName("TabSheetCommunes");
    auto* colonne = MakeChild<QVBoxLayout>(page);
    grilleCommunes_ = MakeChild<TzemBoldGrid>(page);
    grilleCommunes_->setObjectName("zemBoldGridCommunes");
    grilleCommunes_->SetBoldHandle(communes_.get());
    grilleCommunes_->SetReadOnly(true);
    grilleCommunes_->AddColumn(QStringLiteral("Commune"), "Commune");
    grilleCommunes_->AddColumn(QStringLiteral("Code postal"), "CodePostal");
    colonne->addWidget(grilleCommunes_);
    Pages().addTab(page, QString::fromUtf8("Communes du département"));
}

// The grid belongs to its parent widget and outlives communes_, which is destroyed with this
// class's members before the base deletes the child widgets. Detaching it first keeps it from
// holding a pointer to a dead handle.
TFormLieuDepartement::~TFormLieuDepartement() { grilleCommunes_->SetBoldHandle(nullptr); }

}  // namespace karvelon
