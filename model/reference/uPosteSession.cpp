/*
 * Keeps one process-wide working folder that relative paths are resolved against, and finds or
 * creates the linked workstation, session and dictionary of a model space. The lookups create an
 * object only when the space yields none, so repeated calls settle on the same objects. Folder
 * texts keep their stored separators until CheminFichier turns them into a path for the file
 * system.
 */
#include "model/reference/uPosteSession.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/FileOps.h"

namespace karvelon {

namespace {

// Empty until the folder is first set or asked for; a folder set before the first read keeps the
// current directory from being consulted.
std::optional<std::string>& WorkingFolder() {
    static std::optional<std::string> folder;
    return folder;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The first object of the class in the space, nullptr.
template <class T>
T* FirstInstance(TModelSpace& space) {
    // The null T* carries only the type wanted from the downcast.
    const std::vector<TModelObject*> objects = space.AllInstances(T::StaticClassInfo());
    return objects.empty() ? nullptr : KarvelonModelDowncast(objects.front(), static_cast<T*>(nullptr));
}

}  // namespace

const std::string& GetRepertoireTravail() {
    std::optional<std::string>& folder = WorkingFolder();
    if (!folder) {
        std::error_code error;
        // The error_code overload reports failure without throwing; the folder is then "./", so
        // resolved paths stay relative.
        const std::filesystem::path current = std::filesystem::current_path(error);
        folder = WithSlash(error ? std::string("./") : current.string());
    }
    return *folder;
}

void SetRepertoireTravail(const std::string& folder) { WorkingFolder() = WithSlash(folder); }

std::string CheminAbsolu(const std::string& path) {
    // "D:\Ctrl\" has ":\" at index 1 and is kept; "Controle\" under "/data/" gives
    // "/data/Controle\", its backslash left for CheminFichier.
    const bool drive = path.find(":\\") == 1;
    const bool absolute = drive || path.starts_with("\\\\") || path.starts_with('/');
    return absolute ? path : GetRepertoireTravail() + path;
}

std::filesystem::path CheminFichier(const std::string& text) {
    std::string path = text;
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path);
}

std::string AvecDelimiteurFinal(const std::string& text) {
    if (text.ends_with('\\') || text.ends_with('/')) return text;
    // "a/b" gains "/", while "a\b", the mixed "a/b\c", a bare "a" and an empty text gain "\".
    const bool unixStyle = text.find('/') != std::string::npos && text.find('\\') == std::string::npos;
    return text + (unixStyle ? '/' : '\\');
}

TPoste& GetPoste(TModelSpace& space) {
    if (TPoste* poste = FirstInstance<TPoste>(space)) return *poste;
    TPoste& poste = space.Create<TPoste>();
    // Looks the session up directly: calling GetSession here could recurse, since that function
    // calls GetPoste.
    TSession* session = FirstInstance<TSession>(space);
    if (session == nullptr) session = &space.Create<TSession>();
    poste.GetrSession().Add(session);
    return poste;
}

TSession& GetSession(TModelSpace& space) {
    if (TSession* session = FirstInstance<TSession>(space)) return *session;
    TSession& session = space.Create<TSession>();
    // The new session already exists when GetPoste runs, so a workstation created there can pick
    // it up instead of making a second one.
    session.SetrPoste(&GetPoste(space));
    return session;
}

TDictionnaire& GetDictionnaire(TModelSpace& space) {
    TSession& session = GetSession(space);
    if (TDictionnaire* dictionnaire = session.GetrDictionnaireAppli()) return *dictionnaire;
    TDictionnaire& dictionnaire = space.Create<TDictionnaire>();
    session.SetrDictionnaireAppli(&dictionnaire);
    return dictionnaire;
}

bool CreeRepertoiresPoste(const TPoste& poste) {
    const std::string folders[] = {poste.GetCheminFichierControleComplet(), poste.GetCheminImportFichierCarteComplet(),
                                   poste.GetCheminImportFichierTachyComplet(),
                                   poste.GetCheminImportCleMemoireComplet(), poste.GetCheminTemporaireComplet()};
    bool made = true;
    // MakeFolders stands left of && so that the remaining folders are still attempted after one
    // fails.
    for (const std::string& folder : folders) made = platform::MakeFolders(CheminFichier(folder)) && made;
    return made;
}

}  // namespace karvelon
