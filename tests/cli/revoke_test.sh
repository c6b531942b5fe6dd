# revoke: by rank, for plain files and for pictures.
source "$(dirname "$0")/support.sh"

echo "some words" >notes.txt
expect_exit 0 upload notes.txt
expect_exit 0 offer notes.txt bobs.txt bobs.png
expect_text out 'Bob shares bobs.txt in the group.'
expect_text out 'Bob shares bobs.png in the group.'

expect_exit 2 revoke
expect_exit 1 revoke absent.txt
expect_text err "no such file"
for name in bobs.txt bobs.png; do
  expect_exit 1 revoke $name
  expect_text err "may revoke"
done

expect_exit 0 revoke notes.txt
expect_exit 0 --user 10003 revoke bobs.png
expect_exit 0 list
[[ $(<out) == "11 bobs.txt" ]] || fail "the list is not what the revokes leave"
