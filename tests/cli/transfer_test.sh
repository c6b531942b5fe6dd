# Files go from one member's disk to another's, unharmed.
source "$(dirname "$0")/support.sh"

mkdir out.d in
names=('one' 'a.doc' 'a.pdf' '报告 Ελληνικά 😀.txt')
printf x >out.d/one
for name in "${names[@]:1}"; do head -c 300000 /dev/urandom >"out.d/$name"; done
echo mine >in/a.tmp

expect_exit 0 upload "${names[@]/#/out.d/}"
expect_exit 0 --user 10002 list
expect_text out '300000 报告 Ελληνικά 😀.txt'
expect_exit 0 --user 10002 download --to "$work/in"
[[ $(<in/a.tmp) == mine ]] || fail "the user's own a.tmp changed"
rm in/a.tmp
diff -r out.d in || fail "what arrived is not what was sent"

# Each unfit file is refused in the plug-in's own words, and the others still go.
: >empty
truncate -s 4G huge
echo late >late
expect_exit 1 upload empty out.d missing huge late
for text in 'empty file cannot' 'folder cannot' 'cannot be opened' '4 GB or more'; do
  expect_text err "$text"
done
expect_exit 0 list
(($(wc -l <out) == 5)) || fail "the group should hold five files"
expect_exit 1 --user 10002 download --to more nothing late
cmp late more/late

# A received-files folder that cannot take the files is refused in words before a byte moves.
echo mine >taken
expect_exit 1 --user 10002 download --to taken late
expect_text err 'taken is a file, so nothing can be saved in it.'
expect_no_text out 'Downloading'
[[ $(<taken) == mine ]] || fail "the file in the folder's place changed"
mkdir locked
if lock locked; then
  expect_exit 1 --user 10002 download --to locked late
  expect_text err 'locked: the folder cannot be written to.'
  expect_no_text out 'Downloading'
  [[ -z $(ls -A locked) ]] || fail "written into a locked folder"
fi

if full_of_names full; then
  expect_exit 1 --user 10002 download --to full late
  expect_text err 'There is not enough disk space.'
  expect_no_text out 'Downloading'
fi

# A failure of the host's downloader is told in words next to its number.
STASHBAY_FAULTS=download.write expect_exit 1 --user 10002 download --to broken late
expect_text err 'late: the download failed: the file cannot be written (error 8; state 109'
