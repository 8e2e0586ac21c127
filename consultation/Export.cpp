// The two export files: the displayed document, and the documents of the selection read from the
// theme by the store's record reader, so that an export shows each record as a display does.
// Themes are Windows-1252 or UTF-8 (Encodage.h); the export files are UTF-8, the encoding of the desktop's text editor
// that opens them, so that "œ", "€" or a typographic apostrophe shows there as in the window.
#include "consultation/Export.h"


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::consultation {

namespace {

// One line of the theme's text, in UTF-8, with its CR LF.
void EcrireLigne(EcrivainAtomique& ecrivain, std::string_view texte, Encodage e) { ecrivain.ligne(VersUtf8(texte, e)); }

// An export of a whole theme converts every byte of its texts: sixteen bytes at a time where they
// are plain ASCII, and a block that holds any other byte through a table of each byte's UTF-8 bytes
// (the code page's converter's own, byte by byte), with no branch per byte: French text has an
// accented letter every dozen bytes or so, and a branch on each would be guessed wrong half the time.
// An entry: the UTF-8 bytes in its three low bytes, their number in the high one.
using TableUtf8 = std::array<std::uint32_t, 256>;
const TableUtf8& TableDe(Encodage e, bool barres) {
  static const std::array<TableUtf8, 4> tables = [] {
    std::array<TableUtf8, 4> t{};
    for (int genre = 0; genre < 4; ++genre) {
      const Encodage encodage = genre / 2 == 0 ? Encodage::Windows1252 : Encodage::Utf8;
      const bool avecBarres = genre % 2 == 1;
      for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        std::string u = EnUtf8(encodage) ? std::string(1, c) : VersUtf8(std::string_view(&c, 1), encodage);
        if (avecBarres && c == '|') u = "\r\n";
        std::uint32_t entree = static_cast<std::uint32_t>(std::min<std::size_t>(u.size(), 3)) << 24;
        for (std::size_t i = 0; i < u.size() && i < 3; ++i)
          entree |= std::uint32_t{static_cast<unsigned char>(u[i])} << (8 * i);
        t[static_cast<std::size_t>(genre)][static_cast<std::size_t>(b)] = entree;
      }
    }
    return t;
  }();
  return tables[(EnUtf8(e) ? 2u : 0u) + (barres ? 1u : 0u)];
}

// At most three bytes for one (two for a "|"), and room for a whole block of sixteen.
constexpr std::size_t PlaceEnUtf8(std::size_t octets) { return 3 * octets + 16; }

// One byte through the table: its entry's four bytes written, the pen moved by its number.
inline char* UnOctet(char* w, unsigned char c, const TableUtf8& table) {
  const std::uint32_t entree = table[c];
  std::memcpy(w, &entree, 4);
  return w + (entree >> 24);
}

// `texte` converted at `w`, which has PlaceEnUtf8(texte.size()) bytes of room; answers the end of
// what is written.
char* ConvertirEnUtf8(char* w, std::string_view texte, Encodage e, bool barres) {
  const TableUtf8& table = TableDe(e, barres);
  const bool utf8 = EnUtf8(e);
  const auto* p = reinterpret_cast<const unsigned char*>(texte.data());
  const auto* const fin = p + texte.size();
#if defined(__SSE2__)
  const __m128i barre = _mm_set1_epi8('|');
  while (fin - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned masque = (utf8 ? 0u : static_cast<unsigned>(_mm_movemask_epi8(v))) |
                            (barres ? static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, barre))) : 0u);
    if (masque == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
      w += 16;
    } else {
      for (int i = 0; i < 16; ++i) w = UnOctet(w, p[i], table);
    }
    p += 16;
  }
#endif
  while (p < fin) w = UnOctet(w, *p++, table);
  return w;
}

} // namespace

void AjouterEnUtf8(std::string& sortie, std::string_view texte, Encodage e, bool barres) {
  const std::size_t avant = sortie.size();
  sortie.resize(avant + PlaceEnUtf8(texte.size()));
  char* const w = ConvertirEnUtf8(sortie.data() + avant, texte, e, barres);
  sortie.resize(static_cast<std::size_t>(w - sortie.data()));
}

namespace {

// An export is never written over a theme that stands at its name.
Erreur PasSurUnTheme(const fs::path& dossier, std::string_view fichier) {
  return EstUnTheme(dossier / fichier) ? Erreur::ExportSurUnTheme : Erreur::Aucune;
}

} // namespace

Erreur EcrireDocumentUnique(const fs::path& dossier, std::string_view titre, std::string_view texte,
                            std::string_view auteur, Encodage encodage) {
  if (const Erreur e = PasSurUnTheme(dossier, FichierDocumentUnique); e != Erreur::Aucune) return e;
  EcrivainAtomique ecrivain(dossier, FichierDocumentUnique);
  ecrivain.sansSynchronisation();
  for (std::string_view champ : {titre, texte, auteur}) {
    EcrireLigne(ecrivain, champ, encodage);
    ecrivain.ecrire(FinLigne);
  }
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme, std::size_t nombre,
                                const std::function<std::string_view(std::size_t)>& identifiant, Encodage encodage) {
  if (const Erreur e = PasSurUnTheme(dossier, FichierDocumentsMultiples); e != Erreur::Aucune) return e;
  if (nombre > 0 && fichierTheme.empty()) return Erreur::LectureImpossible;
  EcrivainAtomique ecrivain(dossier, FichierDocumentsMultiples);
  ecrivain.sansSynchronisation();
  // Each document made whole in one buffer, then written at once.  The buffer only grows: the
  // conversion writes into room made once, not cleared again for every document.
  std::string document;
  constexpr std::string_view Trait = "--------------------";
  const Erreur lu = DocumentsDansLOrdre(dossier / fichierTheme, nombre, identifiant, [&](std::string_view octets) {
    if (!ecrivain.ok()) return;
    const auto [titre, texte, auteur] = ChampsDeLEnregistrement<3>(octets, {TagTitre, TagTexte, TagAuteur});
    const std::size_t place = PlaceEnUtf8(titre.size()) + PlaceEnUtf8(texte.size()) + PlaceEnUtf8(auteur.size()) +
                              Trait.size() + 4 * FinLigne.size();
    if (document.size() < place) document.resize(std::max(place, 2 * document.size()));
    char* w = document.data();
    const auto ajouter = [&w](std::string_view s) {
      std::memcpy(w, s.data(), s.size());
      w += s.size();
    };
    w = ConvertirEnUtf8(w, titre, encodage, false);
    ajouter(FinLigne);
    // Every stored line break mark becomes CR LF ("|" is the same byte in both encodings).
    w = ConvertirEnUtf8(w, texte, encodage, true);
    ajouter(FinLigne);
    w = ConvertirEnUtf8(w, auteur, encodage, false);
    ajouter(FinLigne);
    ajouter(Trait);
    ajouter(FinLigne);
    ecrivain.ecrire(std::string_view(document.data(), static_cast<std::size_t>(w - document.data())));
  });
  if (lu != Erreur::Aucune) return lu;
  if (!ecrivain.ok()) return Erreur::EcritureImpossible;
  return ecrivain.valider();
}

Erreur EcrireDocumentsMultiples(const fs::path& dossier, std::string_view fichierTheme,
                                const std::vector<std::string>& identifiants, Encodage encodage) {
  return EcrireDocumentsMultiples(
      dossier, fichierTheme, identifiants.size(), [&](std::size_t i) { return std::string_view(identifiants[i]); },
      encodage);
}

} // namespace orv::consultation
