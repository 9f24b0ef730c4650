/*
 * Parses the text of a report expression into a tree, then evaluates the tree on a model object or
 * checks its names against the model. TLecteur goes down from the loosest binding, "if" and "or",
 * to the tightest, the "->" and "." suffixes, and runs once, when a TExpressionRapport is built.
 * TEvaluation walks the tree for one element and starts a further evaluator for each object that
 * select or a sort works on. TVerification walks the same tree with classes in place of objects,
 * so a change to name lookup must be made in both.
 */
#include "forms/report/uExpressionRapport.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "forms/report/rvBoldCon.h"
#include "model/framework/zemModelClass.h"
#include "model/framework/zemModelSpace.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

bool MemeNom(std::string_view a, std::string_view b) { return TNoCaseEqual{}(a, b); }

// The cast is needed because isalpha takes the value of an unsigned char, and a plain char above
// 127 may be negative.
bool EstDebutNom(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool EstNom(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

enum class TGenreNoeud { Litteral, Nom, Self, Instances, Membre, Operation, Binaire, Non, Si };

}  // namespace

// Genre decides which children are set: Membre, Operation and Non keep their operand in A, Binaire
// its sides in A and B, Si its condition in A and its branches in B and C. For an Operation, B is
// the argument, null when none was written.
struct TNoeudExpression {
    TGenreNoeud Genre = TGenreNoeud::Litteral;
    TValeurExpression Valeur;  // a literal
    std::string Nom;           // a name, member, operation, operator or class
    std::unique_ptr<TNoeudExpression> A, B, C;
};

namespace {

using TNoeud = std::unique_ptr<TNoeudExpression>;

TNoeud Noeud(TGenreNoeud genre, std::string nom = {}, TNoeud a = {}, TNoeud b = {}, TNoeud c = {}) {
    auto n = std::make_unique<TNoeudExpression>();
    n->Genre = genre;
    n->Nom = std::move(nom);
    n->A = std::move(a);
    n->B = std::move(b);
    n->C = std::move(c);
    return n;
}

// ---- reading ----

class TLecteur {
public:
    explicit TLecteur(std::string_view texte) : texte_(texte) {}

    TNoeud Tout() {
        TNoeud n = Expression();
        Blancs();
        // Expression stops at the first sign it can't use. Text left over, such as the second "="
        // in "a = b = c", must raise here or it would be silently ignored.
        if (pos_ < texte_.size())
            Erreur("fin attendue");
        return n;
    }

private:
    [[noreturn]] void Erreur(const std::string& quoi) const {
        throw EZEMException("Expression \"" + std::string(texte_) + "\" : " + quoi + " à la position " +
                            std::to_string(pos_));
    }
    void Blancs() {
        while (pos_ < texte_.size() && std::isspace(static_cast<unsigned char>(texte_[pos_])) != 0) ++pos_;
    }
    // The next word, without taking it.
    std::string_view Mot() {
        // Skips the blanks for good, even though the word isn't taken: MotCle and Nom then advance
        // by the word's length alone. An empty result means that no name starts here.
        Blancs();
        std::size_t fin = pos_;
        if (fin < texte_.size() && EstDebutNom(texte_[fin]))
            while (fin < texte_.size() && EstNom(texte_[fin])) ++fin;
        return texte_.substr(pos_, fin - pos_);
    }
    bool MotCle(std::string_view mot) {
        // Whole words are compared, so a name such as "order" isn't taken for "or" followed by
        // "der".
        if (!MemeNom(Mot(), mot))
            return false;
        pos_ += mot.size();
        return true;
    }
    void Attend(std::string_view mot) {
        if (!MotCle(mot))
            Erreur("\"" + std::string(mot) + "\" attendu");
    }
    bool Signe(std::string_view signe) {
        Blancs();
        if (texte_.substr(pos_, signe.size()) != signe)
            return false;
        pos_ += signe.size();
        return true;
    }
    void AttendSigne(std::string_view signe) {
        if (!Signe(signe))
            Erreur("\"" + std::string(signe) + "\" attendu");
    }
    std::string Nom() {
        const std::string_view mot = Mot();
        if (mot.empty())
            Erreur("nom attendu");
        pos_ += mot.size();
        return std::string(mot);
    }

    TNoeud Expression() {
        // The condition and both branches are full expressions, so an "if" can nest in any of
        // them. "else" and "endif" are compulsory.
        if (MotCle("if")) {
            TNoeud condition = Expression();
            Attend("then");
            TNoeud alors = Expression();
            Attend("else");
            TNoeud sinon = Expression();
            Attend("endif");
            return Noeud(TGenreNoeud::Si, {}, std::move(condition), std::move(alors), std::move(sinon));
        }
        return Ou();
    }
    TNoeud Ou() {
        // "and" binds tighter: "a or b and c" is a or (b and c). The loop groups from the left, so
        // "a or b or c" is (a or b) or c.
        TNoeud n = Et();
        while (MotCle("or")) n = Noeud(TGenreNoeud::Binaire, "or", std::move(n), Et());
        return n;
    }
    TNoeud Et() {
        TNoeud n = NonLogique();
        while (MotCle("and")) n = Noeud(TGenreNoeud::Binaire, "and", std::move(n), NonLogique());
        return n;
    }
    TNoeud NonLogique() {
        // Takes the whole comparison that follows: "not a = b" is not (a = b).
        if (MotCle("not"))
            return Noeud(TGenreNoeud::Non, {}, NonLogique());
        return Comparaison();
    }
    TNoeud Comparaison() {
        TNoeud n = Somme();
        // The two-character signs come first. If "<" were tried before "<=", "a <= b" would lose
        // its "<" and then fail on "=". There is no loop, so comparisons don't chain.
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
            if (Signe(op))
                return Noeud(TGenreNoeud::Binaire, op, std::move(n), Somme());
        return n;
    }
    TNoeud Somme() {
        TNoeud n = Suffixes();
        while (Signe("+")) n = Noeud(TGenreNoeud::Binaire, "+", std::move(n), Suffixes());
        return n;
    }
    TNoeud Suffixes() {
        TNoeud n = Premier();
        for (;;) {
            // Each turn wraps the node built so far, so "a.b->first.c" reads from the left: the
            // member c of the first object of a.b.
            if (Signe("->")) {
                const std::string operation = Nom();
                TNoeud argument;
                if (Signe("(")) {
                    argument = Expression();
                    AttendSigne(")");
                }
                n = Noeud(TGenreNoeud::Operation, operation, std::move(n), std::move(argument));
            } else if (Signe(".")) {
                const std::string nom = Nom();
                // formatDateTime and asString are recognised in any case but stored in one
                // spelling, because TEvaluation and TVerification compare these two exactly.
                if (MemeNom(nom, "formatDateTime")) {
                    AttendSigne("(");
                    TNoeud format = Expression();
                    AttendSigne(")");
                    n = Noeud(TGenreNoeud::Operation, "formatDateTime", std::move(n), std::move(format));
                } else if (MemeNom(nom, "asString")) {
                    n = Noeud(TGenreNoeud::Operation, "asString", std::move(n));
                } else if (MemeNom(nom, "allInstances") && n->Genre == TGenreNoeud::Nom) {
                    // The name already read becomes a class name, so it is never looked up as a
                    // member or a variable. After anything but a plain name, allInstances is read
                    // as an ordinary member.
                    n = Noeud(TGenreNoeud::Instances, n->Nom);
                } else {
                    n = Noeud(TGenreNoeud::Membre, nom, std::move(n));
                }
            } else {
                return n;
            }
        }
    }
    TNoeud Premier() {
        Blancs();
        if (Signe("(")) {
            TNoeud n = Expression();
            AttendSigne(")");
            return n;
        }
        if (pos_ < texte_.size() && texte_[pos_] == '\'') {
            // The next quote ends the literal, as there is no way to write one inside it. For
            // 'abc' at position 0, fin is 4, the value is the 3 characters from position 1, and
            // reading resumes at 5.
            const std::size_t fin = texte_.find('\'', pos_ + 1);
            if (fin == std::string_view::npos)
                Erreur("texte non terminé");
            TNoeud n = Noeud(TGenreNoeud::Litteral);
            n->Valeur = std::string(texte_.substr(pos_ + 1, fin - pos_ - 1));
            pos_ = fin + 1;
            return n;
        }
        if (pos_ < texte_.size() && std::isdigit(static_cast<unsigned char>(texte_[pos_])) != 0) {
            std::int32_t nombre = 0;
            // Reads whole numbers only: "12" gives 1, then 1 * 10 + 2. In "12.5" the "." is left
            // to Suffixes, which raises because no name follows it.
            while (pos_ < texte_.size() && std::isdigit(static_cast<unsigned char>(texte_[pos_])) != 0)
                nombre = nombre * 10 + (texte_[pos_++] - '0');
            TNoeud n = Noeud(TGenreNoeud::Litteral);
            n->Valeur = nombre;
            return n;
        }
        // Lets an "if" stand as an operand, as in "1 + if a then 2 else 3 endif". The word is only
        // looked at, since Expression must take it itself.
        if (MemeNom(Mot(), "if"))
            return Expression();
        const std::string nom = Nom();
        if (MemeNom(nom, "self"))
            return Noeud(TGenreNoeud::Self);
        return Noeud(TGenreNoeud::Nom, nom);
    }

    // A view of the caller's text. The reader lives only during the constructor of
    // TExpressionRapport, and the nodes copy the names and literals they keep.
    std::string_view texte_;
    std::size_t pos_ = 0;
};

// ---- values ----

TValeurExpression DeModele(const TModelValue& valeur) {
    return std::visit([](const auto& v) -> TValeurExpression { return v; }, valeur);
}

// Text isn't parsed, so '5' is no number, and a boolean isn't one either.
std::optional<double> Nombre(const TValeurExpression& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* c = std::get_if<TCurrency>(&v))
        return c->AsFloat();
    return std::nullopt;
}

// Only a true boolean counts. A nonzero number, a text or an empty value is false, so a missing
// value in a condition leads to the "else" branch.
bool Vrai(const TValeurExpression& v) {
    const auto* b = std::get_if<bool>(&v);
    return b != nullptr && *b;
}

std::vector<TModelObject*> Objets(const TValeurExpression& v) {
    if (const auto* liste = std::get_if<std::vector<TModelObject*>>(&v))
        return *liste;
    if (auto* const* objet = std::get_if<TModelObject*>(&v); objet != nullptr && *objet != nullptr)
        return {*objet};
    return {};
}

std::string Texte(const TValeurExpression& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    // Must come before the Nombre test, which also accepts integers and would send them through
    // TexteDecimal.
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "True" : "False";
    if (const auto n = Nombre(v))
        return TexteDecimal(*n);
    if (auto* const* objet = std::get_if<TModelObject*>(&v))
        return *objet != nullptr ? (*objet)->AsString() : std::string();
    return {};
}

// Negative, zero or positive; nothing when the two can't be compared.
std::optional<int> Compare(const TValeurExpression& a, const TValeurExpression& b) {
    const bool texteA = std::holds_alternative<std::string>(a);
    const bool texteB = std::holds_alternative<std::string>(b);
    if (texteA || texteB) {
        // Text compares only with text or with an empty value, which Texte turns into "". A
        // missing value therefore equals '', while '5' and 5 can't be compared.
        if ((!texteA && !std::holds_alternative<std::monostate>(a)) ||
            (!texteB && !std::holds_alternative<std::monostate>(b)))
            return std::nullopt;
        const int c = Texte(a).compare(Texte(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (const auto* ba = std::get_if<bool>(&a)) {
        const auto* bb = std::get_if<bool>(&b);
        if (bb == nullptr)
            return std::nullopt;
        // Puts false before true: false against true is 0 - 1, which is -1.
        return static_cast<int>(*ba) - static_cast<int>(*bb);
    }
    const auto na = Nombre(a);
    const auto nb = Nombre(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    auto* const* oa = std::get_if<TModelObject*>(&a);
    auto* const* ob = std::get_if<TModelObject*>(&b);
    // Equality is identity: two references are equal when they point to the same object or are
    // both null.
    if (oa != nullptr && ob != nullptr)
        return *oa == *ob ? 0 : 1;
    return std::nullopt;
}

const TModelValue* Variable(const TVariablesExpression& variables, std::string_view nom) {
    // The map is ordered by exact spelling, so its own find would miss a name typed in another
    // case. The first match in map order wins.
    for (const auto& [cle, valeur] : variables)
        if (MemeNom(cle, nom))
            return &valeur;
    return nullptr;
}

// A member of every object of the value: an attribute's or a single role's value for one object,
// the objects reached for a list.
TValeurExpression Membre(const TValeurExpression& base, const std::string& nom) {
    const bool liste = std::holds_alternative<std::vector<TModelObject*>>(base);
    std::vector<TModelObject*> atteints;
    for (TModelObject* objet : Objets(base)) {
        TModelMember* membre = objet->FindMemberByName(nom);
        if (membre == nullptr)
            throw EZEMException(objet->ClassInfo().Name() + " n'a pas de membre \"" + nom + "\"");
        const TModelMemberInfo& info = membre->Info();
        if (info.IsMultiRole()) {
            const auto& objets = objet->ListHolder(info.Index()).Objects();
            atteints.insert(atteints.end(), objets.begin(), objets.end());
            continue;
        }
        TValeurExpression valeur = DeModele(objet->MemberValue(info.Index()));
        // One object gives the value as it is, whatever its type. From a list only objects are
        // gathered: attribute values and null roles are dropped.
        if (!liste)
            return valeur;
        if (auto* const* o = std::get_if<TModelObject*>(&valeur); o != nullptr && *o != nullptr)
            atteints.push_back(*o);
    }
    // With nothing to start from, such as a null reference or a text, the result is an empty
    // value. An object whose multiple role is empty gives an empty list instead.
    if (!liste && atteints.empty() && Objets(base).empty())
        return std::monostate{};
    return atteints;
}

class TEvaluation {
public:
    // The element's own space wins; the one passed counts only when there is no element.
    TEvaluation(TModelObject* element, const TVariablesExpression& variables, TModelSpace* espace)
        : element_(element), variables_(variables), espace_(element != nullptr ? &element->Space() : espace) {}

    TValeurExpression Evalue(const TNoeudExpression& n) const {
        switch (n.Genre) {
            case TGenreNoeud::Litteral: return n.Valeur;
            case TGenreNoeud::Self: return element_;
            case TGenreNoeud::Nom: return Nom(n.Nom);
            case TGenreNoeud::Instances: {
                if (espace_ == nullptr)
                    return std::vector<TModelObject*>{};
                if (espace_->Model().FindClass(n.Nom) == nullptr)
                    throw EZEMException("Classe inconnue \"" + n.Nom + "\"");
                return espace_->AllInstances(n.Nom);
            }
            case TGenreNoeud::Membre: return Membre(Evalue(*n.A), n.Nom);
            case TGenreNoeud::Operation: return Operation(n);
            case TGenreNoeud::Non: return !Vrai(Evalue(*n.A));
            // Only the chosen branch is evaluated, so an unknown name in the other one doesn't
            // raise.
            case TGenreNoeud::Si: return Vrai(Evalue(*n.A)) ? Evalue(*n.B) : Evalue(*n.C);
            case TGenreNoeud::Binaire: return Binaire(n);
        }
        return std::monostate{};
    }

private:
    TValeurExpression Nom(const std::string& nom) const {
        // A member hides a variable of the same name, and TVerification follows the same order.
        // With no element an unknown name gives an empty value; with one it raises.
        if (element_ != nullptr && element_->FindMemberByName(nom) != nullptr)
            return Membre(element_, nom);
        if (const TModelValue* variable = Variable(variables_, nom))
            return DeModele(*variable);
        if (element_ == nullptr)
            return std::monostate{};
        throw EZEMException(element_->ClassInfo().Name() + " n'a pas de membre \"" + nom + "\"");
    }

    TValeurExpression Operation(const TNoeudExpression& n) const {
        const TValeurExpression base = Evalue(*n.A);
        if (n.Nom == "asString")
            return Texte(base);
        if (n.Nom == "formatDateTime") {
            // Dates travel as numbers. Testing for a missing one gives an empty text rather than
            // the date that zero would stand for.
            const auto date = Nombre(base);
            if (!date)
                return std::string();
            return FormatDateTimeZem(Texte(Evalue(*n.B)), *date, CurrentZemFormatSettings());
        }
        std::vector<TModelObject*> objets = Objets(base);
        // A single object counts as a list of one, and a null reference as a list of none, so
        // their sizes are 1 and 0.
        if (MemeNom(n.Nom, "size"))
            return static_cast<std::int32_t>(objets.size());
        if (MemeNom(n.Nom, "first"))
            return objets.empty() ? TValeurExpression{} : TValeurExpression{objets.front()};
        if (MemeNom(n.Nom, "select")) {
            // The condition is evaluated with each object as the element, so plain names inside it
            // are that object's members first.
            std::erase_if(objets, [&](TModelObject* o) { return !Vrai(Sur(o).Evalue(*n.B)); });
            return objets;
        }
        const bool descendant = MemeNom(n.Nom, "orderdescending");
        if (!descendant && !MemeNom(n.Nom, "orderby"))
            throw EZEMException("Opération inconnue \"" + n.Nom + "\"");
        std::vector<std::pair<TValeurExpression, TModelObject*>> cles;
        // Keys are computed once for each object, before the sort, because the comparison runs
        // many times.
        for (TModelObject* o : objets) cles.emplace_back(Sur(o).Evalue(*n.B), o);
        // Objects with equal keys keep the order they had, in descending order too, because the
        // test is reversed and not the finished list.
        std::stable_sort(cles.begin(), cles.end(), [descendant](const auto& x, const auto& y) {
            const int c = Compare(x.first, y.first).value_or(0);
            return descendant ? c > 0 : c < 0;
        });
        objets.clear();
        for (const auto& [cle, o] : cles) objets.push_back(o);
        return objets;
    }

    TValeurExpression Binaire(const TNoeudExpression& n) const {
        // The right side is evaluated only when the left is true, and for "or" only when it is
        // false, so an unknown name there may go unnoticed until then.
        if (n.Nom == "and")
            return Vrai(Evalue(*n.A)) && Vrai(Evalue(*n.B));
        if (n.Nom == "or")
            return Vrai(Evalue(*n.A)) || Vrai(Evalue(*n.B));
        const TValeurExpression a = Evalue(*n.A);
        const TValeurExpression b = Evalue(*n.B);
        if (n.Nom == "+") {
            // One text is enough to make this a concatenation: 'A' + 1 is "A1", and 'A' plus an
            // empty value is "A".
            if (std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b))
                return Texte(a) + Texte(b);
            const auto na = Nombre(a);
            const auto nb = Nombre(b);
            if (!na || !nb)
                return std::monostate{};
            // Two integers stay an integer, so 1 + 2 prints as 3. Any other mix of numbers,
            // currencies included, becomes a double.
            if (std::holds_alternative<std::int32_t>(a) && std::holds_alternative<std::int32_t>(b))
                return std::get<std::int32_t>(a) + std::get<std::int32_t>(b);
            return *na + *nb;
        }
        // Values that can't be compared give no result, which differs from 0. For 5 and '5', "="
        // is false, "<>" is true and the four order tests are false.
        const std::optional<int> c = Compare(a, b);
        if (n.Nom == "=")
            return c == 0;
        if (n.Nom == "<>")
            return c != 0;
        if (!c)
            return false;
        if (n.Nom == "<")
            return *c < 0;
        if (n.Nom == ">")
            return *c > 0;
        if (n.Nom == "<=")
            return *c <= 0;
        return *c >= 0;
    }

    // Changes the element only: variables and space carry over, so a condition in select can still
    // name a variable of the connection.
    TEvaluation Sur(TModelObject* objet) const { return TEvaluation(objet, variables_, espace_); }

    TModelObject* element_;
    // Held by reference, so the map must outlive the evaluator. Evaluators are temporaries that
    // last no longer than one call of TExpressionRapport::Evalue.
    const TVariablesExpression& variables_;
    TModelSpace* espace_;
};

// ---- the check against the model ----

class TVerification {
public:
    TVerification(const TModel& modele, const std::vector<std::string>& variables)
        : modele_(modele), variables_(variables) {}

    // The class of the objects the node gives, when it gives objects.
    const TModelClassInfo* Classe(const TNoeudExpression& n, const TModelClassInfo* element) {
        switch (n.Genre) {
            case TGenreNoeud::Litteral: return nullptr;
            case TGenreNoeud::Self: return element;
            case TGenreNoeud::Nom:
                if (element != nullptr && element->FindMember(n.Nom) != nullptr)
                    return Cible(*element, n.Nom);
                if (std::none_of(variables_.begin(), variables_.end(),
                                 [&](const std::string& v) { return MemeNom(v, n.Nom); }))
                    inconnus.push_back(n.Nom);
                return nullptr;
            case TGenreNoeud::Instances: {
                const TModelClassInfo* classe = modele_.FindClass(n.Nom);
                if (classe == nullptr)
                    inconnus.push_back(n.Nom);
                return classe;
            }
            case TGenreNoeud::Membre: {
                const TModelClassInfo* base = Classe(*n.A, element);
                // Once a step gives no class, the names after it are recorded too: an unknown a in
                // "a.b.c" yields a, b and c. Names come in the order met, with repeats kept.
                if (base == nullptr || base->FindMember(n.Nom) == nullptr) {
                    inconnus.push_back(n.Nom);
                    return nullptr;
                }
                return Cible(*base, n.Nom);
            }
            case TGenreNoeud::Operation: {
                const TModelClassInfo* base = Classe(*n.A, element);
                // As in the evaluation, a format is read on the current element, while the
                // argument of select or a sort is read on the objects of the list.
                if (n.B)
                    Classe(*n.B, n.Nom == "formatDateTime" ? element : base);
                return MemeNom(n.Nom, "size") || n.Nom == "asString" || n.Nom == "formatDateTime" ? nullptr : base;
            }
            default:
                // Both branches of an "if" and both sides of "and" and "or" are walked, so names
                // are checked that one evaluation might skip.
                for (const TNoeudExpression* e : {n.A.get(), n.B.get(), n.C.get()})
                    if (e != nullptr)
                        Classe(*e, element);
                return nullptr;
        }
    }

    std::vector<std::string> inconnus;

private:
    static const TModelClassInfo* Cible(const TModelClassInfo& classe, const std::string& nom) {
        // The result is used without a null test, so callers must first make sure that the class
        // has this member.
        const TModelMemberInfo* membre = classe.FindMember(nom);
        return membre->IsRole() ? &membre->Target() : nullptr;
    }

    const TModel& modele_;
    const std::vector<std::string>& variables_;
};

}  // namespace

TExpressionRapport::TExpressionRapport(std::string_view texte) : racine_(TLecteur(texte).Tout()) {}
// Defined here because the header only declares TNoeudExpression, and unique_ptr needs the full
// type to delete the tree.
TExpressionRapport::~TExpressionRapport() = default;
// The source is left without a tree, so it may only be destroyed or assigned to afterwards.
TExpressionRapport::TExpressionRapport(TExpressionRapport&&) noexcept = default;
TExpressionRapport& TExpressionRapport::operator=(TExpressionRapport&&) noexcept = default;

TValeurExpression TExpressionRapport::Evalue(TModelObject* element, const TVariablesExpression& variables,
                                             TModelSpace* espace) const {
    return TEvaluation(element, variables, espace).Evalue(*racine_);
}

TModelValue TExpressionRapport::Valeur(TModelObject* element, const TVariablesExpression& variables) const {
    return std::visit(
        [](auto&& v) -> TModelValue {
            // A list has no place in a TModelValue, so it needs its own branch, chosen at compile
            // time. Evalue gets no space here, so without an element allInstances gives an empty
            // list.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::vector<TModelObject*>>)
                return std::monostate{};
            else
                return v;
        },
        Evalue(element, variables));
}

std::vector<std::string> TExpressionRapport::NomsInconnus(const TModelClassInfo& classe, const TModel& modele,
                                                          const std::vector<std::string>& variables) const {
    TVerification verification(modele, variables);
    verification.Classe(*racine_, &classe);
    return verification.inconnus;
}

std::vector<TModelObject*> ObjetsExpression(const TValeurExpression& valeur) { return Objets(valeur); }

bool EstCheminSimple(std::string_view texte) {
    std::size_t debut = 0;
    for (;;) {
        const std::size_t fin = std::min(texte.find('.', debut), texte.size());
        const std::string_view segment = texte.substr(debut, fin - debut);
        // An empty segment refuses an empty text, "a..b" and a trailing dot: for "a.", debut
        // becomes 2, the text's length, and the segment there is empty. Blanks, quotes and
        // parentheses fail EstNom.
        if (segment.empty() || !EstDebutNom(segment.front()) || !std::all_of(segment.begin(), segment.end(), EstNom))
            return false;
        // These words look like members but have a meaning of their own in the grammar, so a path
        // holding one must go through TExpressionRapport.
        for (const char* operation : {"asString", "allInstances", "self"})
            if (MemeNom(segment, operation))
                return false;
        if (fin == texte.size())
            return true;
        debut = fin + 1;
    }
}

}  // namespace karvelon
