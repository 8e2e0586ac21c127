#include "toolkit/Controles.h"

#include "toolkit/Cp1252.h"
#include "toolkit/Mesures.h"
#include "store/Procedures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <numeric>
#include <thread>

#include <sys/stat.h>
#include <vector>

namespace orv::ui {

// ---------------------------------------------------------------------------------------------
// ModeleTrie
// ---------------------------------------------------------------------------------------------

// The titles of the theme file: what the store listed, and the file as it was listed (a rewrite
// puts a new file in its place; this one stays readable until the list is filled again).
struct ModeleTrie::Titres {
  TitresCompacts compacts;
  mutable LecteurPlages fichier;
  Encodage encodage;
};

ModeleTrie::ModeleTrie(QObject* parent)
    : QAbstractListModel(parent), collator_(CollateurFrancais()), ordre_(OrdreFrancais::Instance()) {}

ModeleTrie::~ModeleTrie() = default;

int ModeleTrie::comparer(const QString& a, const QString& b) const {
  return ordre_.connu(a) && ordre_.connu(b) ? ordre_.comparer(a, b) : collator_.compare(a, b);
}

std::uint32_t ModeleTrie::nombreTitres() const {
  return titres_ ? static_cast<std::uint32_t>(titres_->compacts.size()) : 0;
}

void ModeleTrie::lireTitre(std::uint32_t e, std::string& titre) const {
  const TitresCompacts& c = titres_->compacts;
  const std::uint64_t debut = c.position(e);
  // A file cut short by another program meanwhile: the entry shows without its title until the
  // window lists the theme again.
  if (!titres_->fichier.lire(debut, debut + c.longueur(e), titre)) titre.clear();
}

QString ModeleTrie::texteEntree(std::uint32_t e, std::size_t rangee) const {
  const std::uint32_t n = nombreTitres();
  if (e >= n) return textes_[e - n];
  auto& place = memoire_[rangee % TailleMemoire];
  if (place.first != e + 1) {
    std::string titre;
    lireTitre(e, titre);
    place = {e + 1, DeTheme(titres_->compacts.entree(e, titre, titres_->encodage), titres_->encodage)};
  }
  return place.second;
}

QString ModeleTrie::texte(int i) const {
  const auto rangee = static_cast<std::size_t>(i);
  return texteEntree(rangees_[rangee], rangee);
}

QStringList ModeleTrie::items() const {
  QStringList l;
  l.reserve(nombre());
  for (int i = 0; i < nombre(); ++i) l.append(texte(i));
  return l;
}

int ModeleTrie::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : nombre(); }

QVariant ModeleTrie::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= nombre()) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole: return texte(index.row());
  case Qt::AccessibleTextRole: return lecture(index.row());
  case Qt::SizeHintRole:
    if (hauteurLigne_ > 0) return QSize(1, hauteurLigne_);
    return {};
  default: return {};
  }
}

namespace {

// Byte k of an element's key, 0 being the highest byte of its first word: the keys compare as
// their bytes in turn.
template <class T> unsigned OctetCle(const T& e, std::size_t k) {
  return static_cast<unsigned>(e.cle[k / 8] >> (56 - 8 * (k % 8))) & 0xFFu;
}

// Sorts title elements by their keys, then their entries (avant, a total order), from key byte k
// on, the bytes before k being equal: each byte puts the elements in 256 groups in place (an
// American flag sort), and a small group is sorted by comparisons.  A million elements sorted by
// comparisons alone took twenty comparisons each, of three words, most of the window's sort.  On
// two cores, the groups of the first byte that differs are shared out between two threads in
// parts of about half the elements; a group of more than half is itself sorted on two cores.
template <class T, class Avant> void TrierParOctets(T* debut, T* fin, std::size_t k, bool deuxCoeurs, Avant avant) {
  constexpr std::size_t Petit = 64, Octets = sizeof(T::cle);
  const auto n = static_cast<std::size_t>(fin - debut);
  if (n < Petit) {
    std::sort(debut, fin, avant);
    return;
  }
  // The first byte from k on where the keys differ, in one pass: the bits where any key differs
  // from the first (titles share their first words, whose bytes would each take a pass).
  std::array<std::uint64_t, Octets / 8> differents{};
  for (const T* p = debut + 1; p != fin; ++p)
    for (std::size_t m = 0; m < differents.size(); ++m) differents[m] |= p->cle[m] ^ debut->cle[m];
  for (std::size_t m = 0; m < differents.size(); ++m)
    if (m < k / 8) differents[m] = 0;
    else if (m == k / 8 && k % 8 != 0) differents[m] &= ~std::uint64_t{0} >> (8 * (k % 8));
  k = Octets;
  for (std::size_t m = 0; m < differents.size() && k == Octets; ++m)
    if (differents[m] != 0) k = 8 * m + static_cast<std::size_t>(std::countl_zero(differents[m])) / 8;
  if (k == Octets) { // the same keys: the entries decide
    std::sort(debut, fin, avant);
    return;
  }
  std::array<std::size_t, 256> compte{};
  for (const T* p = debut; p != fin; ++p) ++compte[OctetCle(*p, k)];
  std::array<std::size_t, 256> tete{}, queue{};
  std::size_t somme = 0;
  for (std::size_t c = 0; c < 256; ++c) {
    tete[c] = somme;
    somme += compte[c];
    queue[c] = somme;
  }
  std::array<std::size_t, 256> place = tete;
  for (std::size_t c = 0; c < 256; ++c)
    while (place[c] < queue[c]) {
      T& x = debut[place[c]];
      const unsigned o = OctetCle(x, k);
      if (o == c)
        ++place[c];
      else
        std::swap(x, debut[place[o]++]);
    }
  auto groupes = [&](std::size_t de, std::size_t a) {
    for (std::size_t c = de; c < a; ++c)
      if (compte[c] > 1) TrierParOctets(debut + tete[c], debut + queue[c], k + 1, false, avant);
  };
  if (!deuxCoeurs) {
    groupes(0, 256);
    return;
  }
  for (std::size_t c = 0; c < 256; ++c)
    if (compte[c] > n / 2) {
      groupes(0, c);
      groupes(c + 1, 256);
      TrierParOctets(debut + tete[c], debut + queue[c], k + 1, true, avant);
      return;
    }
  std::size_t coupe = 0;
  while (queue[coupe] < n / 2) ++coupe;
  std::jthread haut;
  try {
    haut = std::jthread([&] { groupes(coupe + 1, 256); });
  } catch (const std::system_error&) {
    // A thread that cannot start: every group here.
    groupes(coupe + 1, 256);
  }
  groupes(0, coupe + 1);
}

const ClesFrancaises& Cles() {
  static const ClesFrancaises cles;
  return cles;
}

std::size_t BlancsDuTitre(std::string_view titre, Encodage encodage) {
  return ColonneTitre - NombreCaracteres(titre, encodage);
}

} // namespace

QModelIndexList ModeleTrie::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                  Qt::MatchFlags flags) const {
  const QString debut = value.toString();
  const bool parDebut = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith && !(flags & Qt::MatchCaseSensitive) &&
                        !(flags & Qt::MatchRecursive) && role == Qt::DisplayRole && hits == 1;
  // The entries' characters are known to the table as far as their first key reaches.
  std::size_t rangs = 0;
  for (QChar c : debut)
    if (const std::uint16_t* r = ordre_.rangs(c.unicode()); r != nullptr)
      for (int k = 0; k < 3 && r[k] != 0; ++k) ++rangs;
  if (!parDebut || !titres_ || !toutConnu_ || debut.isEmpty() || !ordre_.connu(debut) || rangs > Cles().rangsParCle() ||
      start.row() < 0 || start.row() >= nombre())
    return QAbstractListModel::match(start, role, value, hits, flags);
  // The items whose letters begin as the text's are together in the list's order.
  auto borne = [&](bool apres) {
    int bas = 0, haut = nombre();
    while (bas < haut) {
      const int milieu = bas + (haut - bas) / 2;
      const int c = ordre_.comparerDebut(texte(milieu), debut);
      if (c < 0 || (apres && c == 0))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return bas;
  };
  const int bas = borne(false), haut = borne(true);
  auto chercher = [&](int de, int a) -> QModelIndexList {
    for (int i = de; i < a; ++i)
      if (texte(i).startsWith(debut, Qt::CaseInsensitive)) return {index(i)};
    return {};
  };
  if (QModelIndexList r = chercher(std::max(bas, start.row()), haut); !r.isEmpty() || !(flags & Qt::MatchWrap)) return r;
  return chercher(bas, std::min(haut, start.row()));
}

void ModeleTrie::vider() {
  if (rangees_.empty() && !titres_ && textes_.empty()) return;
  beginResetModel();
  rangees_.clear();
  textes_.clear();
  titres_.reset();
  toutConnu_ = true;
  memoire_.fill({});
  endResetModel();
}

void ModeleTrie::retirer(int i) {
  if (i < 0 || i >= nombre()) return;
  beginRemoveRows(QModelIndex(), i, i);
  rangees_.erase(rangees_.begin() + i);
  endRemoveRows();
}

int ModeleTrie::ajouter(const QString& texte) {
  // After every item that sorts before or equal.
  int bas = 0, haut = nombre();
  while (bas < haut) {
    const int milieu = bas + (haut - bas) / 2;
    if (comparer(texte, this->texte(milieu)) < 0)
      haut = milieu;
    else
      bas = milieu + 1;
  }
  textes_.push_back(texte);
  toutConnu_ = toutConnu_ && ordre_.connu(texte);
  beginInsertRows(QModelIndex(), bas, bas);
  rangees_.insert(rangees_.begin() + bas, nombreTitres() + static_cast<std::uint32_t>(textes_.size() - 1));
  endInsertRows();
  return bas;
}

int ModeleTrie::ajouterTous(const QStringList& textes, int suivre) {
  if (textes.isEmpty()) return suivre;
  if (textes.size() == 1 || nombreTitres() > 0) {
    // One at a time: a few entries beside the titles of a file (the document just saved).
    for (const QString& t : textes) {
      const int i = ajouter(t);
      if (suivre >= 0 && i <= suivre) ++suivre;
    }
    return suivre;
  }
  QStringList tous = items();
  tous.append(textes);
  std::vector<int> ordre(static_cast<std::size_t>(tous.size()));
  std::iota(ordre.begin(), ordre.end(), 0);
  if (std::all_of(tous.cbegin(), tous.cend(), [this](const QString& t) { return ordre_.connu(t); })) {
    // The usual case: the table decides on the letters, the collator only between texts that
    // have the same ones.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return ordre_.comparer(tous[a], tous[b]) < 0; });
  } else {
    // A character the table does not know: the collator's keys, computed once per text.
    std::vector<QCollatorSortKey> cles;
    cles.reserve(static_cast<std::size_t>(tous.size()));
    for (const QString& t : tous) cles.push_back(collator_.sortKey(t));
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
      return cles[static_cast<std::size_t>(a)].compare(cles[static_cast<std::size_t>(b)]) < 0;
    });
  }
  std::vector<QString> tries;
  tries.reserve(static_cast<std::size_t>(tous.size()));
  int nouveau = -1;
  for (std::size_t p = 0; p < ordre.size(); ++p) {
    tries.push_back(tous[ordre[p]]);
    if (ordre[p] == suivre) nouveau = static_cast<int>(p);
  }
  beginResetModel();
  toutConnu_ = std::all_of(tries.cbegin(), tries.cend(), [this](const QString& t) { return ordre_.connu(t); });
  textes_ = std::move(tries);
  rangees_.resize(textes_.size());
  std::iota(rangees_.begin(), rangees_.end(), 0u);
  endResetModel();
  return nouveau;
}


void ModeleTrie::listerTitres(const std::filesystem::path& dossier, std::string_view fichier, Encodage encodage,
                              MotsClesEtAuteurs* listes) {
  const std::filesystem::path chemin = dossier / fichier;
  const ClesFrancaises& cles = Cles();
  std::unique_ptr<Titres> titres;
  std::vector<ElementTri> elements;
  std::vector<std::uint32_t> inconnues; // entries holding a character the table does not know
  // The file is opened before it is listed, and the places listed are read back from this one: the
  // listing, which goes by the name, must have read the same file.  A file replaced or changed
  // meanwhile (another program saving it) is listed again; after three tries the list stays as read.
  for (int essai = 0; essai < 3; ++essai) {
    titres = std::unique_ptr<Titres>(new Titres{{}, LecteurPlages(chemin), encodage});
    struct ::stat st {};
    const bool ouvert = titres->fichier.ouvert() && ::fstat(titres->fichier.descripteur(), &st) == 0;
    elements.clear();
    inconnues.clear();
    // Room for as many titles as the file could hold: a vector that grows by doubling would hold
    // both copies at its last doubling; room never written takes no memory.
    if (ouvert) elements.reserve(TitresCompacts::EntreesAuPlus(static_cast<std::uintmax_t>(st.st_size)));
    if (listes != nullptr) *listes = {};
    std::uint32_t e = 0;
    titres->compacts = ListerTitresCompacts(dossier, fichier, encodage, [&](std::string_view titre, std::string_view id) {
      ElementTri el{{}, e++, false};
      if (cles.cle(titre, BlancsDuTitre(titre, encodage), id, encodage, 0, el.cle, el.fini))
        elements.push_back(el);
      else
        inconnues.push_back(el.entree);
    }, listes);
    if (!ouvert || EmpreinteDe(st) == EmpreinteDe(chemin)) break;
  }
  beginResetModel();
  textes_.clear();
  memoire_.fill({});
  titres_ = std::move(titres);
  toutConnu_ = inconnues.empty();
  rangees_ = trierTitres(std::move(elements), std::move(inconnues));
  endResetModel();
}

std::vector<std::uint32_t> ModeleTrie::trierTitres(std::vector<ElementTri>&& elements,
                                                   std::vector<std::uint32_t>&& inconnues) const {
  const ClesFrancaises& cles = Cles();
  const Encodage encodage = titres_->encodage;
  // Word by word: the array's own comparison calls memcmp, which took most of the sort's time.
  auto MemeCle = [](const ElementTri& a, const ElementTri& b) {
    return a.cle[0] == b.cle[0] && a.cle[1] == b.cle[1] && a.cle[2] == b.cle[2];
  };
  auto AvantParCle = [](const ElementTri& a, const ElementTri& b) {
    static_assert(ClesFrancaises::Mots == 3);
    if (a.cle[0] != b.cle[0]) return a.cle[0] < b.cle[0];
    if (a.cle[1] != b.cle[1]) return a.cle[1] < b.cle[1];
    if (a.cle[2] != b.cle[2]) return a.cle[2] < b.cle[2];
    return a.entree < b.entree;
  };
  // The entries of equal keys, in the collator's order (they are in the order of their entries).
  auto parCollateur = [&](auto debut, auto fin) {
    std::vector<std::pair<QString, ElementTri>> textes;
    for (auto it = debut; it != fin; ++it) textes.emplace_back(texteEntree(it->entree), *it);
    std::stable_sort(textes.begin(), textes.end(),
                     [&](const auto& a, const auto& b) { return collator_.compare(a.first, b.first) < 0; });
    for (auto& t : textes) *debut++ = t.second;
  };
  // Runs of equal keys are sorted on the next stretch of their ranks, down to their end.
  struct Serie {
    std::size_t debut, fin, profondeur;
  };
  std::vector<Serie> series;
  auto chercherSeries = [&](std::size_t debut, std::size_t fin, std::size_t profondeur) {
    for (std::size_t i = debut; i < fin;) {
      std::size_t j = i + 1;
      while (j < fin && MemeCle(elements[j], elements[i])) ++j;
      if (j - i > 1) series.push_back({i, j, profondeur});
      i = j;
    }
  };
  // Below a few tens of thousands of elements a second thread would cost more than it saves.
  constexpr std::size_t SeuilDeuxCoeurs = 1 << 15;
  TrierParOctets(elements.data(), elements.data() + elements.size(), 0,
                 elements.size() >= SeuilDeuxCoeurs && std::thread::hardware_concurrency() >= 2, AvantParCle);
  chercherSeries(0, elements.size(), 0);
  std::string titre;
  while (!series.empty()) {
    const Serie s = series.back();
    series.pop_back();
    const auto debut = elements.begin() + static_cast<std::ptrdiff_t>(s.debut);
    const auto fin = elements.begin() + static_cast<std::ptrdiff_t>(s.fin);
    if (std::all_of(debut, fin, [](const ElementTri& el) { return el.fini; })) {
      parCollateur(debut, fin);
      continue;
    }
    bool connues = true;
    for (auto it = debut; it != fin && connues; ++it) {
      lireTitre(it->entree, titre);
      connues = cles.cle(titre, BlancsDuTitre(titre, encodage), titres_->compacts.identifiant(it->entree), encodage,
                         s.profondeur + 1, it->cle, it->fini);
    }
    if (!connues) {
      // Further on, a character the table does not know.
      std::sort(debut, fin, [](const ElementTri& a, const ElementTri& b) { return a.entree < b.entree; });
      parCollateur(debut, fin);
      continue;
    }
    std::sort(debut, fin, AvantParCle);
    chercherSeries(s.debut, s.fin, s.profondeur + 1);
  }
  std::vector<std::uint32_t> ordre;
  ordre.reserve(elements.size() + inconnues.size());
  for (const ElementTri& el : elements) ordre.push_back(el.entree);
  elements = {};
  if (inconnues.empty()) return ordre;

  // The entries the table cannot place: sorted by the collator, then each put after the entries
  // that sort before it or equal to it and come earlier in the file.
  std::vector<std::pair<QString, std::uint32_t>> autres;
  for (std::uint32_t x : inconnues) autres.emplace_back(texteEntree(x), x);
  std::stable_sort(autres.begin(), autres.end(),
                   [&](const auto& a, const auto& b) { return collator_.compare(a.first, b.first) < 0; });
  std::vector<std::uint32_t> tout;
  tout.reserve(ordre.size() + autres.size());
  std::size_t pris = 0;
  for (const auto& [texteAutre, x] : autres) {
    std::size_t bas = pris, haut = ordre.size();
    while (bas < haut) {
      const std::size_t milieu = bas + (haut - bas) / 2;
      const int c = collator_.compare(texteAutre, texteEntree(ordre[milieu]));
      if (c < 0 || (c == 0 && x < ordre[milieu]))
        haut = milieu;
      else
        bas = milieu + 1;
    }
    tout.insert(tout.end(), ordre.begin() + static_cast<std::ptrdiff_t>(pris), ordre.begin() + static_cast<std::ptrdiff_t>(bas));
    tout.push_back(x);
    pris = bas;
  }
  tout.insert(tout.end(), ordre.begin() + static_cast<std::ptrdiff_t>(pris), ordre.end());
  return tout;
}

int ModeleTrie::chercherExact(const QString& texte) const {
  if (texte.isEmpty()) return -1;
  for (int i = 0; i < nombre(); ++i) {
    const QString t = this->texte(i);
    if (t.size() == texte.size() && t.compare(texte, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

std::string ModeleTrie::identifiant(int i, Encodage encodage) const {
  const std::uint32_t e = rangees_[static_cast<std::size_t>(i)];
  if (e < nombreTitres()) {
    // The text after the entry's last blank: the identifier, or its end after a blank it holds.
    const std::string_view id = IdentifiantDeEntree(titres_->compacts.identifiant(e));
    if (encodage == titres_->encodage) return std::string(id);
    return VersTheme(DeTheme(id, titres_->encodage), encodage);
  }
  const QString& t = textes_[e - nombreTitres()];
  return VersTheme(t.mid(t.lastIndexOf(u' ') + 1), encodage);
}

int ModeleTrie::indexIdentifiant(const QString& identifiant) const {
  // The file's identifiers are compared as bytes: the same bytes are the same text.
  std::string octets;
  bool dansLeFichier = false;
  if (titres_) {
    octets = VersTheme(identifiant, titres_->encodage);
    dansLeFichier = DeTheme(octets, titres_->encodage) == identifiant;
  }
  for (int i = 0; i < nombre(); ++i) {
    const std::uint32_t e = rangees_[static_cast<std::size_t>(i)];
    if (e < nombreTitres()) {
      if (dansLeFichier && IdentifiantDeEntree(titres_->compacts.identifiant(e)) == octets) return i;
    } else {
      const QString& t = textes_[e - nombreTitres()];
      if (QStringView(t).mid(t.lastIndexOf(u' ') + 1) == identifiant) return i;
    }
  }
  return -1;
}

std::vector<std::string> ModeleTrie::entrees(Encodage encodage) const {
  std::vector<std::string> r;
  r.reserve(rangees_.size());
  std::string titre;
  for (const std::uint32_t e : rangees_) {
    if (e < nombreTitres() && encodage == titres_->encodage) {
      lireTitre(e, titre);
      r.push_back(titres_->compacts.entree(e, titre, encodage));
    } else {
      r.push_back(VersTheme(texteEntree(e), encodage));
    }
  }
  return r;
}

void ModeleTrie::reprendre(const ModeleTrie& autre) {
  if (&autre == this) return;
  beginResetModel();
  titres_ = autre.titres_;
  textes_ = autre.textes_;
  rangees_ = autre.rangees_;
  toutConnu_ = autre.toutConnu_;
  memoire_.fill({});
  endResetModel();
}

void ModeleTrie::pourTrier(
    Encodage encodage,
    const std::function<void(std::size_t, const std::function<std::string_view(std::size_t)>&,
                             const std::vector<std::uint32_t>&)>& trier) const {
  const std::uint32_t n = nombreTitres();
  std::unique_ptr<EntreesDeTitres> titres;
  if (titres_) titres = std::make_unique<EntreesDeTitres>(titres_->compacts, titres_->fichier, titres_->encodage);
  std::string texte;
  // Each entry as entrees() gives it.
  trier(n + textes_.size(), [&](std::size_t e) -> std::string_view {
    if (e < n && encodage == titres_->encodage) return (*titres)(e);
    texte = VersTheme(texteEntree(static_cast<std::uint32_t>(e)), encodage);
    return texte;
  }, rangees_);
}

// ---------------------------------------------------------------------------------------------
// ListeChoix
// ---------------------------------------------------------------------------------------------

void ListeChoix::surChoix() {
  if (enCode_) return;
  const int i = index();
  if (i == connu_) return;
  connu_ = i;
  emettreClic();
}

void ListeChoix::confirmer() {
  if (enCode_) return;
  connu_ = index();
  if (connu_ >= 0) emettreClic();
}

void ListeChoix::definirIndex(int i) {
  if (i < -1 || i >= nombre() || i == index()) return;
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(i);
  }
  connu_ = index();
  emettreClic();
}

void ListeChoix::vider() {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    modele_->vider();
    montrer(-1);
  }
  connu_ = -1;
}

void ListeChoix::retirer(int i) {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    modele_->retirer(i);
    montrer(-1);
  }
  connu_ = -1;
}

int ListeChoix::ajouter(const QString& texte) {
  const int avant = index();
  int i;
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    i = modele_->ajouter(texte);
    const int apres = avant >= 0 && i <= avant ? avant + 1 : avant;
    if (index() != apres) montrer(apres);
  }
  connu_ = index();
  return i;
}

void ListeChoix::listerTitres(const std::filesystem::path& dossier, std::string_view fichier, Encodage encodage,
                              MotsClesEtAuteurs* listes) {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    // Empty while the theme is read (pending events run then), as the list of an emptied theme.
    modele_->vider();
    modele_->listerTitres(dossier, fichier, encodage, listes);
    montrer(-1);
  }
  connu_ = -1;
}

void ListeChoix::ajouterTous(const QStringList& textes) {
  // A reset forgets the selection, and a drop-down list selects its first item by itself when
  // items arrive in an empty list: the selection is put back where it was.
  const int avant = index();
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    const int apres = modele_->ajouterTous(textes, avant);
    if (index() != apres) montrer(apres);
  }
  connu_ = index();
}

void ListeChoix::reprendre(const ModeleTrie& autre) {
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    montrer(-1);
    modele_->reprendre(autre);
    montrer(-1);
  }
  connu_ = -1;
}

// ---------------------------------------------------------------------------------------------
// Tooltips of the items too wide for their list
// ---------------------------------------------------------------------------------------------

namespace {

// The tooltip asked over `vue` at `e`: the item's title when it is wider than the list, else none.
void BulleSiTropLarge(QAbstractItemView* vue, const ListeChoix& liste, QHelpEvent* e) {
  const QModelIndex m = vue->indexAt(e->pos());
  const QString bulle = m.isValid() ? liste.bulle(m.row()) : QString();
  if (!bulle.isEmpty() && QFontMetrics(vue->font()).horizontalAdvance(bulle) > vue->viewport()->width() - 4)
    QToolTip::showText(e->globalPos(), bulle, vue->viewport(), vue->visualRect(m));
  else
    QToolTip::hideText();
}

// The same for the drop-down list's own list, which is not a list of ours.
class BullesDeroulante : public QObject {
public:
  BullesDeroulante(QAbstractItemView* vue, const ListeChoix& liste) : QObject(vue), vue_(vue), liste_(liste) {
    vue->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return false;
    BulleSiTropLarge(vue_, liste_, static_cast<QHelpEvent*>(e));
    return true;
  }

private:
  QAbstractItemView* vue_;
  const ListeChoix& liste_;
};

bool ToucheDeChoix(int touche) {
  return touche == Qt::Key_Space || touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ListeTriee
// ---------------------------------------------------------------------------------------------

ListeTriee::ListeTriee(QWidget* parent) : QListView(parent), ListeChoix(new ModeleTrie(this)) {
  setModel(modele());
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  // In a list chosen from the keyboard, the view's selection is only the highlight: the choice is
  // a click, Space or Enter.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!choixAuClavier_) surChoix();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!choixAuClavier_) surChoix();
  });
  connect(this, &QAbstractItemView::clicked, this, [this] {
    if (choixAuClavier_) confirmer();
  });
  setFont(font());
}

void ListeTriee::keyPressEvent(QKeyEvent* e) {
  if (choixAuClavier_ && ToucheDeChoix(e->key()) && e->modifiers() == Qt::NoModifier) {
    const QModelIndex m = currentIndex();
    if (m.isValid()) {
      {
        const QScopedValueRollback<bool> enCode(enCode_, true);
        selectionModel()->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect);
      }
      confirmer();
    }
    e->accept();
    return;
  }
  QListView::keyPressEvent(e);
}

bool ListeTriee::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    BulleSiTropLarge(this, *this, static_cast<QHelpEvent*>(e));
    return true;
  }
  return QListView::viewportEvent(e);
}

void ListeTriee::setFont(const QFont& f) {
  QListView::setFont(f);
  modele()->definirHauteurLigne(QFontMetrics(f).height());
}

int ListeTriee::index() const {
  const QModelIndex c = currentIndex();
  if (!c.isValid() || !selectionModel()->isSelected(c)) return -1;
  return c.row();
}

void ListeTriee::montrer(int i) {
  if (i < 0 && choixAuClavier_) {
    // The highlight goes, the keyboard's place stays: the next arrow goes on from there.
    selectionModel()->clearSelection();
  } else if (i < 0) {
    selectionModel()->clear();
  } else {
    const QModelIndex m = modele()->index(i);
    selectionModel()->setCurrentIndex(m, QItemSelectionModel::ClearAndSelect);
    scrollTo(m);
  }
}

// ---------------------------------------------------------------------------------------------
// ListeDeroulante
// ---------------------------------------------------------------------------------------------

namespace {

// A drop-down list that opens below the box, as the desktop's own: not a menu-like popup, which
// would measure every item to size itself.
class StyleDeroulante : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* retour = nullptr) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, retour);
  }
};

} // namespace

ListeDeroulante::ListeDeroulante(QWidget* parent) : QComboBox(parent), ListeChoix(new ModeleTrie(this)) {
  setEditable(false);
  auto* style = new StyleDeroulante;
  style->setParent(this);
  setStyle(style);
  // The box must not measure its items (there may be tens of thousands).
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(1);
  auto* vue = new QListView(this);
  vue->setUniformItemSizes(true);
  vue->setTextElideMode(Qt::ElideNone);
  setView(vue);
  setModel(modele());
  new BullesDeroulante(vue, *this);
  setCurrentIndex(-1);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { surChoix(); });
  setFont(font());
}

bool ListeDeroulante::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // The chosen title, whole, when the box is too narrow for it.
    const int i = index();
    const QString bulle = i >= 0 ? ListeChoix::bulle(i) : QString();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect zone = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!bulle.isEmpty() && QFontMetrics(font()).horizontalAdvance(bulle) > zone.width())
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), bulle, this);
    else
      QToolTip::hideText();
    return true;
  }
  return QComboBox::event(e);
}

void ListeDeroulante::setFont(const QFont& f) {
  QComboBox::setFont(f);
  view()->setFont(f);
  modele()->definirHauteurLigne(QFontMetrics(f).height() + 2);
}

// ---------------------------------------------------------------------------------------------
// Text boxes
// ---------------------------------------------------------------------------------------------

ZoneTexte::ZoneTexte(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(INT_MAX / 2);
  connect(this, &QLineEdit::textChanged, this, [this] { surEdition(); });
}

void ZoneTexte::surEdition() {
  if (enCode_) return;
  const QString t = text();
  if (t == texte_) return;
  texte_ = t;
  emit change();
}

void ZoneTexte::definirTexte(const QString& texte) {
  if (texte == texte_) return;
  texte_ = texte;
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setText(texte);
    setCursorPosition(0);
  }
  emit change();
}

ZoneTexteMulti::ZoneTexteMulti(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
  // A screen reader meets the scroll bar beside the text as a control of its own.
  verticalScrollBar()->setAccessibleName(QStringLiteral("Défilement du texte"));
  connect(this, &QPlainTextEdit::textChanged, this, [this] { surEdition(); });
}

qsizetype NombreCaracteres(const QString& texte) {
  qsizetype n = texte.size();
  for (qsizetype i = 0; i + 1 < texte.size(); ++i)
    if (texte[i].isHighSurrogate() && texte[i + 1].isLowSurrogate()) {
      --n;
      ++i;
    }
  return n;
}

void ZoneTexteMulti::surEdition() {
  if (enCode_) return;
  QString t = toPlainText();
  t.replace(u'\n', QStringLiteral("\r\n"));
  if (t == texte_) return;
  const qsizetype longueur = NombreCaracteres(t);
  if (longueurMax_ > 0 && longueur > plafond() && longueur > longueur_) {
    // The whole edit is taken back; the cursor goes back to where the edit began.
    const int longueurApres = static_cast<int>(document()->characterCount()) - 1;
    const int position = textCursor().position();
    QString affiche = texte_;
    affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int longueurAvant = static_cast<int>(affiche.size());
    {
      const QScopedValueRollback<bool> enCode(enCode_, true);
      setPlainText(affiche);
      QTextCursor curseur = textCursor();
      curseur.setPosition(std::clamp(position - (longueurApres - longueurAvant), 0, longueurAvant));
      setTextCursor(curseur);
    }
    emit refus();
    return;
  }
  texte_ = std::move(t);
  longueur_ = longueur;
  emit change();
}

void ZoneTexteMulti::definirTexte(const QString& texte) {
  if (texte == texte_) return;
  texte_ = texte;
  longueur_ = NombreCaracteres(texte_);
  longueurAffichee_ = longueur_;
  QString affiche = texte;
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setPlainText(affiche);
  }
  emit change();
}

// ---------------------------------------------------------------------------------------------
// Defilement
// ---------------------------------------------------------------------------------------------

Defilement::Defilement(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  // A desktop scroll bar takes no focus; this one is the way from document to document, so the
  // keyboard must reach it.
  setFocusPolicy(Qt::StrongFocus);
  // Like the toolkit's own scroll bar, the change comes when the thumb is let go.
  setTracking(false);
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setRange(min_, max_);
    setValue(val_);
  }
  connect(this, &QScrollBar::valueChanged, this, [this](int v) { surUtilisateur(v); });
}

void Defilement::appliquer(int ancienne) {
  const int bas = std::min(min_, max_), haut = std::max(min_, max_);
  val_ = std::clamp(val_, bas, haut);
  {
    const QScopedValueRollback<bool> enCode(enCode_, true);
    setInvertedAppearance(min_ > max_);
    setRange(bas, haut);
    setValue(val_);
  }
  if (val_ != ancienne) emit change();
}

void Defilement::definirMin(int v) {
  const int ancienne = val_;
  min_ = v;
  appliquer(ancienne);
}

void Defilement::definirMax(int v) {
  const int ancienne = val_;
  max_ = v;
  appliquer(ancienne);
}

void Defilement::definirValeur(int v) {
  const int ancienne = val_;
  val_ = v;
  appliquer(ancienne);
}

void Defilement::definirPlage(int mini, int maxi, int valeur) {
  const int ancienne = val_;
  min_ = mini;
  max_ = maxi;
  val_ = valeur;
  appliquer(ancienne);
}

void Defilement::definirPas(int petit, int grand) {
  setSingleStep(petit);
  setPageStep(grand);
}

void Defilement::initStyleOption(QStyleOptionSlider* option) const {
  QScrollBar::initStyleOption(option);
  // The style sizes the thumb as page / (range + page): a page of one position.
  option->pageStep = 1;
}

void Defilement::mousePressEvent(QMouseEvent* e) {
  QScrollBar::mousePressEvent(e);
  // A click on an arrow or beside the thumb displays another document, which lets pending events
  // run while the program is busy: the button's release may come then, and the busy rule keeps it
  // from the bar.  The bar would think itself still pressed and repeat its step half a second
  // later, skipping documents.  A button no longer down ends the press here.
  if (e->button() == Qt::LeftButton && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    QMouseEvent fin(QEvent::MouseButtonRelease, e->position(), e->scenePosition(), e->globalPosition(),
                    Qt::LeftButton, Qt::NoButton, e->modifiers());
    QScrollBar::mouseReleaseEvent(&fin);
  }
}

void Defilement::keyPressEvent(QKeyEvent* e) {
  // As the document order reads: right and down go on, left and up go back.
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (e->key()) {
  case Qt::Key_Right:
  case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
  case Qt::Key_Left:
  case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
  case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
  case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
  case Qt::Key_Home: action = QAbstractSlider::SliderToMinimum; break;
  case Qt::Key_End: action = QAbstractSlider::SliderToMaximum; break;
  default: QScrollBar::keyPressEvent(e); return;
  }
  e->accept();
  triggerAction(action);
}

void Defilement::paintEvent(QPaintEvent* e) {
  QScrollBar::paintEvent(e);
  if (!hasFocus()) return;
  // The style draws no focus on a scroll bar: the user must see where the keys go.
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(1, 1, -1, -1);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void Defilement::surUtilisateur(int v) {
  if (enCode_ || v == val_) return;
  val_ = v;
  emit change();
}

// ---------------------------------------------------------------------------------------------
// Image, Trait, Rectangle
// ---------------------------------------------------------------------------------------------

Image::Image(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::StrongFocus); }

void Image::keyPressEvent(QKeyEvent* e) {
  if (ToucheDeChoix(e->key()) && e->modifiers() == Qt::NoModifier) {
    e->accept();
    emit clic();
    return;
  }
  QLabel::keyPressEvent(e);
}

void Image::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (!hasFocus()) return;
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect();
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void Image::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) presse_ = true;
  QLabel::mousePressEvent(e);
}

void Image::mouseReleaseEvent(QMouseEvent* e) {
  const bool clique = presse_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  presse_ = false;
  QLabel::mouseReleaseEvent(e);
  if (clique) emit clic();
}

Trait::Trait(QWidget* parent, int x1, int y1, int x2, int y2, const QColor& couleur, int epaisseurPixels)
    : QWidget(parent), couleur_(couleur), epaisseur_(epaisseurPixels) {
  const QPoint a(Px(x1), Px(y1)), b(Px(x2), Px(y2));
  const QRect boite = QRect(a, b).normalized().adjusted(-epaisseur_, -epaisseur_, epaisseur_, epaisseur_);
  setGeometry(boite);
  a_ = a - boite.topLeft();
  b_ = b - boite.topLeft();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

void Trait::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(couleur_, epaisseur_, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(a_, b_);
}

Rectangle::Rectangle(QWidget* parent, int gauche, int haut, int largeur, int hauteur, const QColor& couleur)
    : QWidget(parent) {
  Placer(this, gauche, haut, largeur, hauteur);
  FondOpaque(this, couleur);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

} // namespace orv::ui
