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
