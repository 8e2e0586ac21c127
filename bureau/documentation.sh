#!/bin/sh
# The README as a whole HTML page: cmark renders the body; the page says its encoding and title.
#   documentation.sh CMARK README.md README.html
set -eu
cmark=$1 source=$2 sortie=$3
{
  printf '<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n'
  printf '<title>ORV2 — documentation</title>\n'
  printf '<style>body { max-width: 50em; margin: auto; padding: 1em; font-family: sans-serif; line-height: 1.4 }\n'
  printf 'pre, code { background: #f4f4f4 }</style>\n</head>\n<body>\n'
  "$cmark" --to html "$source"
  printf '</body>\n</html>\n'
} >"$sortie.nouveau"
mv -f "$sortie.nouveau" "$sortie"
