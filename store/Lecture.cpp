// Reading theme files: the catalogue, the listings and the records.
#include "Interne.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace orv {

// ---------------------------------------------------------------------------------------------
// Messages and the hourglass hook
// ---------------------------------------------------------------------------------------------

std::string_view MessageErreur(Erreur e) {
  switch (e) {
  case Erreur::Aucune: return {};
  case Erreur::LectureImpossible: return "Le fichier du thème est introuvable ou ne peut pas être lu.";
  case Erreur::EcritureImpossible:
    return "Le fichier n'a pas pu être écrit (disque plein ou dossier protégé en écriture). Le thème n'a pas été modifié.";
  case Erreur::SauvegardeImpossible:
    return "La copie de sauvegarde du thème n'a pas pu être faite. Le thème n'a pas été modifié.";
  case Erreur::InstallationImpossible:
    return "Le nouveau contenu n'a pas pu remplacer le fichier du thème. Le thème n'a pas été modifié.";
  case Erreur::FichierExistant: return "Un fichier de ce nom existe déjà.";
  case Erreur::DocumentIntrouvable:
    return "Le document n'est plus dans le fichier du thème : il a peut-être été modifié par un autre programme.";
  case Erreur::NomInvalide: return "Ce nom de fichier ne peut pas être utilisé.";
  case Erreur::ValeurInvalide: return "La valeur demandée est hors des limites permises.";
  }
  return "Une erreur est survenue.";
}

namespace {
CrochetsAttente crochets;
}

void DefinirCrochetsAttente(CrochetsAttente c) { crochets = std::move(c); }

Attente::Attente() {
  if (crochets.debut) crochets.debut();
}

Attente::~Attente() {
  if (crochets.fin) crochets.fin();
}

// ---------------------------------------------------------------------------------------------
// Line reader
// ---------------------------------------------------------------------------------------------

namespace interne {

bool CommencePar(std::string_view ligne, std::string_view tag) {
  return ligne.size() >= tag.size() && std::memcmp(ligne.data(), tag.data(), tag.size()) == 0;
}

int OuvrirTheme(const fs::path& chemin) {
  // O_NONBLOCK: a fifo posing as a theme must not hang the program.
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

} // namespace interne

using interne::CommencePar;
using interne::OuvrirTheme;

namespace {
constexpr std::size_t TailleTampon = 1 << 20;
} // namespace

LecteurLignes::LecteurLignes(const fs::path& chemin) : fd_(OuvrirTheme(chemin)) {
  if (fd_ < 0) return;
  // A small file gets a small buffer; it grows for a line that does not fit.
  struct stat st {};
  const auto taille = ::fstat(fd_, &st) == 0 ? static_cast<std::size_t>(st.st_size) : TailleTampon;
  tampon_.resize(std::max<std::size_t>(256, std::min(TailleTampon, taille + 1)));
}

LecteurLignes::~LecteurLignes() {
  if (fd_ >= 0) ::close(fd_);
}

bool LecteurLignes::remplir() {
  // Keep the start of an unfinished line at the front, then read after it.
  if (debut_ > 0) {
    std::memmove(tampon_.data(), tampon_.data() + debut_, finDonnees_ - debut_);
    offsetTampon_ += debut_;
    finDonnees_ -= debut_;
    debut_ = 0;
  }
  if (finDonnees_ == tampon_.size()) tampon_.resize(tampon_.size() * 2); // a very long line
  for (;;) {
    const ssize_t n = ::read(fd_, tampon_.data() + finDonnees_, tampon_.size() - finDonnees_);
    if (n > 0) {
      finDonnees_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) erreur_ = true;
    fin_ = true;
    return false;
  }
}

bool LecteurLignes::lire(std::string_view& ligne) {
  if (fd_ < 0) return false;
  std::size_t depuis = debut_;
  for (;;) {
    const char* base = tampon_.data();
    const void* nl = depuis < finDonnees_ ? std::memchr(base + depuis, '\n', finDonnees_ - depuis) : nullptr;
    if (nl) {
      const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
      std::size_t fin = p;
      if (fin > debut_ && base[fin - 1] == '\r') --fin;
      ligne = std::string_view(base + debut_, fin - debut_);
      debutLigne_ = offsetTampon_ + debut_;
      debut_ = p + 1;
      ++numero_;
      return true;
    }
    if (fin_) {
      if (debut_ == finDonnees_) return false;
      // Last line without a line end.
      ligne = std::string_view(base + debut_, finDonnees_ - debut_);
      debutLigne_ = offsetTampon_ + debut_;
      debut_ = finDonnees_;
      ++numero_;
      return true;
    }
    const std::size_t dejaVu = finDonnees_ - debut_;
    remplir();
    depuis = debut_ + dejaVu;
  }
}

LecteurPlages::LecteurPlages(const fs::path& chemin) : fd_(OuvrirTheme(chemin)) {}

LecteurPlages::~LecteurPlages() {
  if (fd_ >= 0) ::close(fd_);
}

bool LecteurPlages::lire(std::uint64_t debut, std::uint64_t fin, std::string& octets) {
  if (fd_ < 0 || fin < debut) return false;
  octets.resize(fin - debut);
  std::size_t lu = 0;
  while (lu < octets.size()) {
    const ssize_t n = ::pread(fd_, octets.data() + lu, octets.size() - lu, static_cast<off_t>(debut + lu));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false; // shortened meanwhile, or unreadable
    lu += static_cast<std::size_t>(n);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Catalogue
// ---------------------------------------------------------------------------------------------

bool FichierExiste(const fs::path& chemin) {
  if (chemin.empty()) return false;
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

namespace {
bool ExtensionSansCasse(std::string_view nom, std::string_view ext) {
  return nom.size() > ext.size() && EgalSansCasse(nom.substr(nom.size() - ext.size()), ext);
}

// The first line of a file, read no further than needed for a title entry.
bool PremiereLigne(const fs::path& chemin, std::string& ligne) {
  const int fd = OuvrirTheme(chemin);
  if (fd < 0) return false;
  ligne.clear();
  char tampon[4096];
  constexpr std::size_t Limite = 1 << 16;
  bool fini = false;
  while (!fini && ligne.size() < Limite) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const auto* nl = static_cast<const char*>(std::memchr(tampon, '\n', static_cast<std::size_t>(n)));
    const std::size_t garde = nl ? static_cast<std::size_t>(nl - tampon) : static_cast<std::size_t>(n);
    ligne.append(tampon, garde);
    fini = nl != nullptr;
  }
  ::close(fd);
  if (fini && !ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return true;
}
} // namespace

std::vector<std::string> ListerThemes(const fs::path& dossier) {
  std::vector<std::string> themes;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) return themes;
  std::string ligne;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string nom = it->path().filename().string();
    if (nom.empty() || nom[0] == '.' || !ExtensionSansCasse(nom, ".txt")) continue;
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;
    if (!PremiereLigne(it->path(), ligne)) continue;
    if (ligne.size() < EnTeteTheme.size() || !EgalSansCasse(std::string_view(ligne).substr(0, 5), EnTeteTheme))
      continue;
    themes.push_back(EntreeTheme(std::string_view(ligne).substr(5), nom));
  }
  return themes;
}

// ---------------------------------------------------------------------------------------------
// Listings of one theme
// ---------------------------------------------------------------------------------------------

std::vector<std::string> ListerTitres(const fs::path& dossier, std::string_view fichier) {
  Attente attente;
  std::vector<std::string> titres;
  LecteurLignes lecteur(dossier / fichier);
  std::string id;
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (CommencePar(ligne, TagId))
      id.assign(ligne.substr(TagId.size()));
    else if (CommencePar(ligne, TagTitre))
      titres.push_back(EntreeTitre(ligne.substr(TagTitre.size()), id));
  }
  return titres;
}

namespace {
// The items a sorted list would hold after adding each text unless ChercherExact finds it there:
// distinct when letter case is ignored, in the order first seen; an empty text is never found, so
// every empty one goes in.
class ListeSansDoublons {
public:
  void ajouter(std::string_view texte) {
    if (!texte.empty()) {
      cle_.resize(texte.size());
      for (std::size_t i = 0; i < texte.size(); ++i) cle_[i] = MinusculeCp1252(texte[i]);
      if (!vus_.insert(cle_).second) return;
    }
    items_.emplace_back(texte);
  }
  std::vector<std::string> items() { return std::move(items_); }

private:
  std::vector<std::string> items_;
  std::unordered_set<std::string> vus_;
  std::string cle_;
};
} // namespace

std::vector<std::string> ListerMotsCles(const fs::path& dossier, std::string_view fichier) {
  Attente attente;
  ListeSansDoublons mots;
  LecteurLignes lecteur(dossier / fichier);
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (!CommencePar(ligne, TagMotsCles)) continue;
    std::string_view reste = ligne.substr(TagMotsCles.size());
    if (reste.empty()) continue; // an empty value gives no piece; "a/" gives a and an empty one
    for (auto p = reste.find('/'); p != std::string_view::npos; p = reste.find('/')) {
      mots.ajouter(reste.substr(0, p));
      reste.remove_prefix(p + 1);
    }
    mots.ajouter(reste);
  }
  return mots.items();
}

std::vector<std::string> ListerAuteurs(const fs::path& dossier, std::string_view fichier) {
  Attente attente;
  ListeSansDoublons auteurs;
  LecteurLignes lecteur(dossier / fichier);
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (!CommencePar(ligne, TagAuteur)) continue;
    const std::string_view auteur = ligne.substr(TagAuteur.size());
    if (!SansBlancs(auteur).empty()) auteurs.ajouter(auteur);
  }
  return auteurs.items();
}

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

Document LireDocument(const fs::path& dossier, std::string_view fichier, std::string_view identifiant) {
  Attente attente;
  Document doc;
  LecteurLignes lecteur(dossier / fichier);
  std::string_view ligne;
  while (lecteur.lire(ligne)) {
    if (ligne.size() != TagId.size() + identifiant.size() || !CommencePar(ligne, TagId) ||
        ligne.substr(TagId.size()) != identifiant)
      continue;
    doc.ligne = lecteur.numero();
    doc.trouve = true;
    // Up to the separator, or to the end of a file that stops inside the record.
    do {
      if (ligne == Separateur) break;
      doc.texte.append(ligne);
      doc.texte.append(FinLigne);
    } while (lecteur.lire(ligne));
    if (!doc.texte.empty()) doc.texte.resize(doc.texte.size() - FinLigne.size());
    return doc;
  }
  doc.ligne = lecteur.numero();
  return doc;
}

namespace {
std::string TagComplet(std::string_view tag) {
  std::string t;
  if (tag.empty() || tag.front() != '[') {
    t.push_back('[');
    t.append(SansBlancs(tag));
  } else {
    t.assign(tag);
  }
  if (t.back() != ']') {
    t.assign(std::string(SansBlancs(t)));
    t.push_back(']');
  }
  return t;
}

// Start of the first line of the text that begins with the tag, or npos.
std::size_t LigneDuTag(std::string_view texte, std::string_view tag) {
  if (tag.empty()) return std::string_view::npos;
  std::size_t debut = 0;
  for (;;) {
    if (CommencePar(texte.substr(debut), tag)) return debut;
    const auto p = texte.find(FinLigne, debut);
    if (p == std::string_view::npos) return std::string_view::npos;
    debut = p + FinLigne.size();
  }
}
} // namespace

std::string ExtraireChamp(std::string_view tag, std::string_view texte) {
  const std::string t = TagComplet(tag);
  const auto debut = LigneDuTag(texte, t);
  if (debut == std::string_view::npos) return {};
  const auto valeur = debut + t.size();
  const auto fin = texte.find(FinLigne, valeur);
  return std::string(texte.substr(valeur, fin == std::string_view::npos ? std::string_view::npos : fin - valeur));
}

std::string RemplacerChamp(std::string_view tag, std::string_view texte, std::string_view valeur) {
  std::string copie(texte);
  if (copie.size() < 2 || copie.compare(copie.size() - 2, 2, FinLigne) != 0) copie.append(FinLigne);
  const auto debut = LigneDuTag(copie, tag);
  if (debut == std::string::npos) {
    copie.append(tag);
    copie.append(valeur);
    copie.append(FinLigne);
    return copie;
  }
  const auto s = debut + tag.size();
  const auto e = copie.find(FinLigne, s);
  return copie.substr(0, s) + std::string(valeur) + copie.substr(e);
}

} // namespace orv
