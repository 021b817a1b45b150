#!/usr/bin/env bash
# Writes tests/fixtures/prefs_kat.txt: known answers for the preference cipher,
# computed with the openssl command line only (none of the game's code), so the
# test compares our implementation against an independent one.
set -euo pipefail
cd "$(dirname "$0")/.."
# The fixture, or the file named by the first argument (the smoke test compares the two).
out=${1:-tests/fixtures/prefs_kat.txt}

PW='q3w8e1r6t0y5u2i9o4p'
SALT='m5nçb2v7c0x9z4l1k6'
hex() { od -An -v -tx1 | tr -d ' \n'; }
SALT_HEX=$(printf '%s' "$SALT" | hex)
IV=${SALT_HEX:0:16}
KEY=$(openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt "pass:$PW" -kdfopt "hexsalt:$SALT_HEX" \
        -kdfopt iter:555 PBKDF2 | tr -d ':\n' | tr 'A-F' 'a-f')

plains=(
  'kupa'
  ''
  'd:g1b3'
  's:g2b10'
  '12.5'
  '0'
  '1E-05'
  'abcdefgh'
  'park_yenidenoyna'
  'turkce'
  'Türkçe ağaç şişe ığdır öğün'
  'g1b4;a longer text that runs over several DES blocks 0123456789'
)

{
  echo "# Known answers for the preference cipher, made by tools/make_prefs_kat.sh with OpenSSL $(openssl version | cut -d' ' -f2)."
  echo "# salt_hex = the UTF-8 bytes of the salt; iv = its first 8 bytes."
  echo "# key:  openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:\$PW -kdfopt hexsalt:\$SALT_HEX -kdfopt iter:555 PBKDF2"
  echo "# each line \"plain_hex base64\" (plain_hex \"-\" for the empty text):"
  echo "#   { printf '%s' \"\$SALT\"; printf '%s' \"\$PLAIN\" | openssl enc -des-cbc -K \$KEY -iv \$IV -provider legacy -provider default; } | openssl base64 -A"
  echo "password $PW"
  echo "salt_hex $SALT_HEX"
  echo "key_hex $KEY"
  for p in "${plains[@]}"; do
    ph=$(printf '%s' "$p" | hex)
    enc=$({ printf '%s' "$SALT"; printf '%s' "$p" | openssl enc -des-cbc -K "$KEY" -iv "$IV" -provider legacy -provider default; } | openssl base64 -A)
    echo "${ph:--} $enc"
  done
} > "$out"
echo "wrote $out"
