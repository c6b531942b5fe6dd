source "$(dirname "$0")/support.sh"

echo 'minutes' >'会议 notes.docx'
expect_exit 0 doc '会议 notes.docx'
expect_text out '会议 notes.docx: Sending'
expect_text out '会议 notes.docx: Sent'
cmp "home/documents/$(sed -n 's|^https://docs.example/||p' out)" '会议 notes.docx'

# What cannot be read is refused before any bubble shows, and the plug-in says why.
mkdir folder.docx
for refusal in 'missing.docx: The file cannot be opened' 'folder.docx: A folder cannot be shared'; do
  expect_exit 1 doc "${refusal%%:*}"
  expect_text err "$refusal"
  expect_no_text out 'Sending'
done
expect_exit 2 doc
