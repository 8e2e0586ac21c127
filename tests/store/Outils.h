// Helpers shared by the tests that work without windows (store, the windows' file work, races):
// Windows-1252 literals, lines and records, temporary folders, whole files, and the same text in
// each encoding a theme may have.
#pragma once

#include "store/Encodage.h"
#include "store/Texte.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace essais {

// UTF-8 source text to Windows-1252 bytes (the characters a French text uses).
inline std::string cp(std::string_view utf8) {
  static const struct { char32_t u; unsigned char b; } speciaux[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97}, {0x0160, 0x8A}, {0x0152, 0x8C},
      {0x017D, 0x8E}, {0x0161, 0x9A}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  std::string r;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t u;
    int n;
    if (c < 0x80) { u = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; n = 3; }
    else { u = c & 0x07; n = 4; }
    for (int k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (u < 0x100) { r.push_back(static_cast<char>(u)); continue; }
    bool trouve = false;
    for (auto s : speciaux)
      if (s.u == u) { r.push_back(static_cast<char>(s.b)); trouve = true; }
    if (!trouve) throw std::runtime_error("caractère hors Windows-1252");
  }
  return r;
}

// Every encoding a theme may have: the tables of cases run over each.
inline constexpr orv::Encodage LesEncodages[] = {orv::Encodage::Windows1252, orv::Encodage::Utf8,
                                                 orv::Encodage::Utf8Marque};
inline const char* NomEncodage(orv::Encodage e) {
  return e == orv::Encodage::Windows1252 ? "Windows-1252" : e == orv::Encodage::Utf8 ? "UTF-8" : "UTF-8 avec marque";
}
// A Windows-1252 text written in the encoding (no mark: a text, not a file).
inline std::string EnEncodage(std::string_view cp1252, orv::Encodage e) {
  return orv::EnUtf8(e) ? orv::Cp1252VersUtf8(cp1252) : std::string(cp1252);
}
inline std::vector<std::string> EnEncodage(const std::vector<std::string>& cp1252, orv::Encodage e) {
  std::vector<std::string> r;
  for (const std::string& s : cp1252) r.push_back(EnEncodage(s, e));
  return r;
}
// A whole theme file written in the encoding: the byte-order mark in front when it has one.
inline std::string FichierEnEncodage(std::string_view cp1252, orv::Encodage e) {
  return (e == orv::Encodage::Utf8Marque ? std::string(orv::MarqueUtf8) : std::string()) + EnEncodage(cp1252, e);
}

// Lines joined and each ended with CR LF.
inline std::string lignes(std::initializer_list<std::string_view> l) {
  std::string r;
  for (auto x : l) { r.append(x); r.append("\r\n"); }
  return r;
}

// The plain definition of the lines of a text: each ends at CR LF, LF or a lone CR; a last line
// without a line end counts.  The store's readers are checked against it.
inline std::vector<std::string> LignesDeReference(std::string_view s) {
  std::vector<std::string> r;
  std::string courante;
  bool ouverte = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      r.push_back(courante);
      courante.clear();
      ouverte = false;
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      courante.push_back(s[i]);
      ouverte = true;
    }
  }
  if (ouverte) r.push_back(courante);
  return r;
}

inline std::string lire(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void ecrire(const std::filesystem::path& p, std::string_view contenu) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(contenu.data(), static_cast<std::streamsize>(contenu.size()));
}

// One record as the theme files hold it: the five field lines and the separator, each with CR LF.
inline std::string Enregistrement(std::string_view id, std::string_view titre, std::string_view texte = "",
                                  std::string_view auteur = "", std::string_view mots = "") {
  return lignes({"[ID]" + std::string(id), "[TITRE]" + std::string(titre), "[TEXTE]" + std::string(texte),
                 "[AUTEUR]" + std::string(auteur), "[MOTS_CLES]" + std::string(mots), "-----"});
}

// A fresh folder, removed with everything in it at the end of the test.
class DossierTemporaire {
public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "orv-essai-XXXXXX").string();
    if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    chemin_ = modele;
  }
  ~DossierTemporaire() { std::error_code ec; std::filesystem::remove_all(chemin_, ec); }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;
  const std::filesystem::path& operator()() const { return chemin_; }
  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(std::string_view nom) const { return chemin_ / nom; }
  void ecrire(std::string_view nom, std::string_view octets) const { essais::ecrire(chemin_ / nom, octets); }
  std::string lire(std::string_view nom) const { return essais::lire(chemin_ / nom); }
  bool existe(std::string_view nom) const { return std::filesystem::exists(chemin_ / nom); }
  // The names of its files, the folder's lock file left out (it is there once a theme was written).
  std::set<std::string> fichiers() const {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(chemin_))
      if (e.path().filename() != ".orv2-verrous") r.insert(e.path().filename().string());
    return r;
  }
  std::size_t nombreFichiers() const { return fichiers().size(); }

private:
  std::filesystem::path chemin_;
};

} // namespace essais
