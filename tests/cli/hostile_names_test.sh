# Whatever name a sender gives, the file lands in the chosen folder and harms none that was there.
source "$(dirname "$0")/support.sh"

mkdir -p deep/in
echo theirs >payload
for mine in deep/x.exe deep/in/x.exe deep/in/tempFile; do echo mine >$mine; done
names=('..\x.exe' '../../x.exe' "$work/deep/x.exe" 'C:\x.exe' 'x.exe:stream' 'X.EXE' 'x.exe.' '..'
  'NUL' $'line\nbreak' "$(printf 'n%.0s' {1..300}).txt")
expect_exit 0 offer payload "${names[@]}"
expect_exit 0 download --to deep/in

[[ $(cat deep/x.exe deep/in/x.exe deep/in/tempFile) == $'mine\nmine\nmine' ]] ||
  fail "a file of the user's changed"
arrived=$(grep -rlx theirs --exclude-dir=home . | grep -v '^./payload$')
(($(grep -c '^./deep/in/[^/]*$' <<<"$arrived") == ${#names[@]})) || fail "arrived: $arrived"
(($(wc -l <<<"$arrived") == ${#names[@]})) || fail "arrived: $arrived"
