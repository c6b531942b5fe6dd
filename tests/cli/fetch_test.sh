source "$(dirname "$0")/support.sh"

# The host's own server hands out the files of the cloud drive.
readonly site=http://cloud.example/files
mkdir -p home/cloud to
head -c 3000000 /dev/urandom >home/cloud/big
: >home/cloud/empty

for name in big empty; do
  expect_exit 0 fetch "$site/$name" "to/$name"
  cmp "home/cloud/$name" "to/$name" || fail "$name differs"
done

echo old >to/kept
for url in "$site/none" http://127.0.0.1:1/ not-a-url; do
  for name in kept new; do
    expect_exit 1 fetch "$url" "to/$name"
    expect_text err "$url"
  done
done
expect_exit 1 fetch "$site/big" to/no/such/folder
[[ $(cat to/kept) == old && $(ls to | xargs) == 'big empty kept' ]] || fail "left: $(ls to | xargs)"

expect_exit 2 fetch "$site/big"

# Only a record exactly as the plug-in writes it makes a file beside the target its own: the user's
# files under the names of a working file and of records stay as they are.
rm -rf to && mkdir to
echo 'users tdl' >to/got.bin.tdl
echo 'users part' >to/got.bin.tdl.origin
echo "$site/big" >to/notes.origin
expect_exit 0 fetch "$site/big" to/got.bin
expect_exit 0 fetch "$site/big" to/notes
cmp home/cloud/big to/got.bin && cmp home/cloud/big to/notes || fail "a near-record was taken"
[[ $(cat to/got.bin.tdl) == 'users tdl' && $(cat to/got.bin.tdl.origin) == 'users part' &&
  $(cat to/notes.origin) == "$site/big" ]] || fail "a file of the user's changed"
[[ $(ls to | xargs) == 'got.bin got.bin.tdl got.bin.tdl.origin notes notes.origin' ]] ||
  fail "left: $(ls to | xargs)"

# A working file's record is there whole before the file's first byte, or the fetch does not start:
# one whose record cannot be moved into place leaves nothing, and the next finds nothing of it.
rm -rf to && mkdir to && echo mine >to/file
STASHBAY_FAULTS=fs.rename expect_exit 1 fetch "$site/big" to/file
[[ $(cat to/file) == mine && $(ls to) == file ]] || fail "an unwritten record left: $(ls to | xargs)"
expect_exit 0 fetch "$site/big" to/file
cmp home/cloud/big to/file && [[ $(ls to) == file ]] || fail "left: $(ls to | xargs)"

# Servers that go wrong. The file is exactly what was served, or the fetch fails and says so; a
# file of the user's stays as it was, and no working file is left.
readonly loopback=$2
# 256 KiB, so that the half lies where one of the client's reads ends: a read waits for all it asks.
head -c 262144 /dev/urandom >served
head -c 262144 /dev/urandom >changed
exec 3> >(exec "$STASHBAY_WINE" "$loopback" served changed >url)
until [[ -s url ]]; do sleep 0.1; done
server=$(tr -d '\r\n' <url)
readonly server

rm -rf to && mkdir to
expect_as_served() {
  cmp "$1" to/file || fail "$2: the file is not what was served"
  [[ $(ls to) == file ]] || fail "$2 left: $(ls to | xargs)"
}
expect_mine() {
  expect_text err "$server/$1"
  [[ $(cat to/file) == mine && $(ls to) == file ]] || fail "$1 left: $(ls to | xargs)"
}

for path in whole unsized chunked moved cut-unsized; do
  echo mine >to/file
  expect_exit 0 fetch "$server/$path" to/file
  # Without a length, the end of the connection is the end of the body.
  [[ $path == cut-unsized ]] && head -c 131072 served >expected || cp served expected
  expect_as_served expected "$path"
done

for path in cut claims-more moved-to-cut; do
  echo mine >to/file
  expect_exit 1 fetch "$server/$path" to/file
  expect_mine "$path"
done

# A client that ends a body cut short of its length like a whole one, as WinINet does here: the
# total that it gave still shows the file short.
for path in cut claims-more; do
  echo mine >to/file
  STASHBAY_FAULTS=http.lengthCheck expect_exit 1 fetch "$server/$path" to/file
  expect_mine "$path"
done

# stop_halfway URL [FILE]: leaves the half of a fetch that is killed, with what it keeps beside it,
# once its record holds the total (its fourth line): a fetch killed before then starts over.
stop_halfway() {
  local file=${2-to/file}
  "$STASHBAY_WINE" "$program" --home "$work/home" fetch "$1" "$file" >out 2>err &
  local fetching=$!
  until [[ $(sed -n 4p "$file.tdl.origin" 2>/dev/null) == [1-9]* &&
    $(stat -c %s "$file.tdl") -ge 131072 ]]; do
    if ! kill -0 "$fetching" 2>/dev/null; then
      local code=0
      wait "$fetching" || code=$?
      fail "the fetch of $1 ended with $code before its half: $(cat err)"
    fi
    sleep 0.1
  done
  kill -KILL "$fetching"
  wait "$fetching" || true
}

# The file may change between the two runs, whether the server says so, serves the range of the
# new file under the old request, or sends the resume to another file under the same tag.
for path in resumes then-ignores-range then-wrong-offset then-changes then-lies \
  then-moves-elsewhere; do
  echo mine >to/file
  stop_halfway "$server/$path"
  expect_exit 0 fetch "$server/$path" to/file
  [[ $path == then-changes || $path == then-lies || $path == then-moves-elsewhere ]] &&
    expected=changed || expected=served
  expect_as_served "$expected" "$path"
done

# A working file goes on only under a validator that names its version: without one, with one that
# no request could carry, with only a weak tag, or with a date that is not at least a second before
# its answer's, it starts over.
for path in untagged-then-changes tag-with-cr-then-changes weak-then-changes \
  weak-dated-then-changes dated-in-its-second-then-changes dated-ahead-then-changes \
  misdated-then-changes; do
  echo mine >to/file
  stop_halfway "$server/$path"
  expect_exit 0 fetch "$server/$path" to/file
  expect_as_served changed "$path"
done

# Whatever name its folder is given, a working file goes on: this server serves only the rest.
mkdir 'a long name'
folder=$("$STASHBAY_WINE" winepath -s "$work/a long name" | tr -d '\r')
[[ $folder == *'~'* ]] || fail "no short name: $folder"
stop_halfway "$server/then-only-the-rest" 'a long name/file'
expect_exit 0 fetch "$server/then-only-the-rest" "$folder\\file"
cmp served 'a long name/file' || fail "the file named by its short folder is not what was served"
[[ $(ls 'a long name') == file ]] || fail "the short folder left: $(ls 'a long name' | xargs)"

# Half of the file from one address, and a whole one from an older version: neither becomes part
# of a file from another.
head -c 262144 /dev/urandom >home/cloud/other
stop_halfway "$server/held"
expect_exit 0 fetch "$site/other" to/file
expect_as_served home/cloud/other "another address"
# Without a record of ours beside it, a working file may be the user's: it stays as it is.
head -c 262144 served >to/file.tdl
expect_exit 0 fetch "$site/other" to/file
cmp home/cloud/other to/file && cmp served to/file.tdl || fail "an older version was taken"
rm to/file.tdl

# A file of the user's under a working file's name, whether the user or a download put it there.
rm -rf to && mkdir to
echo notes >to/notes.tdl
expect_exit 0 fetch "$server/whole" to/notes
expect_exit 0 fetch "$site/big" to/a.tdl
expect_exit 0 fetch "$server/whole" to/a
cmp served to/notes && cmp served to/a && cmp home/cloud/big to/a.tdl || fail "a file was taken"
[[ $(cat to/notes.tdl) == notes && $(ls to | xargs) == 'a a.tdl notes notes.tdl' ]] ||
  fail "left: $(ls to | xargs)"

# A download that was killed leaves its working file, which another may then finish in place of.
# The first then starts over: it goes on only from a working file that is still its own.
rm -rf to && mkdir to
head -c 16384 /dev/urandom >home/cloud/small
stop_halfway "$server/resumes-after-another"
expect_exit 0 fetch "$site/small" to/file.tdl
expect_exit 0 fetch "$server/resumes-after-another" to/file
cmp served to/file && cmp home/cloud/small to/file.tdl || fail "a working file was shared"
[[ $(ls to | xargs) == 'file file.tdl' ]] || fail "left: $(ls to | xargs)"
rm to/file.tdl

# Resumes that the answer does not go on with, which the host's server cannot give: of another
# total, to its end or to the file's, a range short of the end, the file found whole at another
# size, or cut without a total. Each fails, or gives exactly the file that is served now (a fetch
# killed before it recorded the total starts over); the user's file stays until the end.
exec 4> >(exec "$STASHBAY_WINE" "$loopback" --lying-resumes served changed >liar)
until [[ -s liar ]]; do sleep 0.1; done
liar=$(tr -d '\r\n' <liar)
{ cat changed && head -c 65536 changed; } >longer
head -c 131072 changed >shorter
for answer in another-total:longer another-total-ending-where-the-file-did:longer \
  a-range-short-of-the-end:served whole-at-another-size:shorter \
  whole-at-another-size-untagged:shorter no-total-and-cut:served; do
  path=${answer%:*} now=${answer#*:}
  echo mine >to/file
  stop_halfway "$liar/$path"
  code=0
  host fetch "$liar/$path" to/file >out 2>err || code=$?
  if ((code == 0)) && [[ -n $now ]]; then
    expect_as_served "$now" "$path"
  elif ((code == 1)); then
    # A failed fetch may keep its own working file, with the record that makes it ours.
    [[ $(cat to/file) == mine && $(ls to | grep -vxE 'file\.tdl(\.origin)?') == file ]] ||
      fail "$path left: $(ls to | xargs)"
    rm -f to/file.tdl to/file.tdl.origin
  else
    fail "$path: the fetch exited with $code"
  fi
done
exec 4>&-
exec 3>&-

# A target that cannot be written is refused in words before a byte moves, and nothing is left.
rm -rf to && mkdir -p to/folder to/locked && echo mine >to/file
refusals=('to/folder' 'folder: it is a folder'
  'to/none/file' 'file: its folder does not exist'
  'to/file/inside' 'inside: a file stands where its folder should be')
lock to/locked && refusals+=('to/locked/file' 'file: its folder cannot be written to')
for ((i = 0; i < ${#refusals[@]}; i += 2)); do
  expect_exit 1 fetch "$site/big" "${refusals[i]}"
  expect_text err "${refusals[i + 1]}"
  expect_no_text out '%'
done
[[ $(cat to/file) == mine && $(ls -A to | xargs) == 'file folder locked' ]] || fail "left: $(ls -A to)"
[[ -z $(ls -A to/folder) && -z $(ls -A to/locked) ]] || fail "written into a folder"

# A volume that has no room for another name has no room for the file.
if full_of_names full; then
  expect_exit 1 fetch "$site/big" full/file
  expect_text err 'file: there is no room for it on its disk'
  [[ -z $(ls -A full) ]] || fail "written onto a full volume"
fi

# However its path is written, the target is one file; a name that only a literal path reaches is
# refused in words, and nothing is made.
mkdir literal
windows=$("$STASHBAY_WINE" winepath -w "$work/literal" | tr -d '\r')
expect_exit 0 fetch "$site/big" "\\\\?\\$windows\\got.bin"
cmp home/cloud/big literal/got.bin || fail "the file fetched through a literal path differs"
for name in 'dot.' 'space '; do
  expect_exit 1 fetch "$site/big" "\\\\?\\$windows\\$name"
  expect_text err "$name: no other program could open a file of that name"
done
[[ $(ls -A literal) == got.bin ]] || fail "left: $(ls -A literal | xargs)"
