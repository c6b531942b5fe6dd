source "$(dirname "$0")/support.sh"

echo 'minutes' >'会议 notes.docx'
expect_exit 0 doc '会议 notes.docx'
expect_text out '会议 notes.docx: Sending'
expect_text out '会议 notes.docx: Sent'
cmp "home/documents/$(sed -n 's|^https://docs.example/||p' out)" '会议 notes.docx'

expect_exit 1 doc missing.docx
expect_text err 'missing.docx: Not sent'
expect_exit 2 doc
