# upload and download show what the messages' own controls show.
source "$(dirname "$0")/support.sh"

head -c 204800 /dev/urandom >data.bin
expect_exit 0 --rate 400000 upload data.bin
expect_text out "Uploading, "
expect_text out "data.bin (200KB)  Uploaded  <Open> <Open folder>"

expect_exit 0 offer data.bin photo.png
expect_exit 0 --user 10003 --rate 400000 download --to first
expect_text out "<Pause> <Cancel>"
expect_text out "data.bin (200KB)  Downloaded  <Open> <Open folder>"
cmp data.bin first/data.bin
cmp data.bin first/photo.png

# The card now offers to open the copy, and the sender's always did.
for user in 10003 10001; do
  expect_exit 0 --user $user download --to again$user data.bin
  cmp data.bin again$user/data.bin
done
