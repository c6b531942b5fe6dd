source "$(dirname "$0")/support.sh"

head -c 3000000 /dev/urandom >'my file.bin'
sha=$(sha1sum <'my file.bin' | cut -c 1-40)
download="[\"RawDownloadFile\", \"http://cloud.example/files/$sha\", \"3000000\", \"n\", \"t\", \"copy.bin\"]"

# The command outlasts its input until the transfers have ended. A call that fails fails the
# command, which still goes on to the end.
expect_exit 1 page <<'END'
["FileSign", "my file.bin"]

["UploadFileV3", "cloud.example", 80, "key", "id", "", 0, 1]
["Nonsense", {}]
END
expect_text out '{"call":"FileSign","hr":0,"result":1}'
expect_text out '{"call":"Nonsense","hr":-2147467259,"result":null}'
expect_text out "$sha"
expect_text out '\"ErrorCode\":0,\"EventType\":3'
expect_text err 'Nonsense: the call failed (hr -2147467259)'

expect_exit 1 page --url https://cloud.example.evil.example/ <<<"$download"
expect_text out '"hr":-2147467259'
[[ ! -e copy.bin ]] || fail 'a foreign page wrote a file'

# So does a download that the page started.
expect_exit 1 page <<<'["RawDownloadFile", "http://cloud.example/files/none", "1", "n", "t", "none.bin"]'
expect_text out '"page":"PXCLIENT_OnDownloadTaskCompleted"'
expect_text err 'none.bin: the download ended with error 404'

expect_exit 0 page <<<"$download"
expect_text out '"page":"PXCLIENT_OnDownloadTaskCompleted"'
cmp 'my file.bin' copy.bin || fail 'the file came back changed'

# Nobody is there to answer, or to drop, so the download that would replace a file is refused.
expect_exit 1 page <<END
$download
["DragDownload", "http://cloud.example/files/$sha", "3000000", "dragged.bin", ""]
END
expect_text err 'copy.bin already exists'
expect_text out '"result":24000002'
expect_text out '{"call":"DragDownload","hr":0,"result":true}'

# A target that cannot be written is refused before any request, in the other downloads' words.
mkdir adir locked && echo mine >afile
refusals=('none/x.bin' 'none does not exist.'
  'afile/x.bin' 'afile is a file, so nothing can be saved in it.'
  'adir' 'adir is a folder, so the file cannot be saved under that name.')
lock locked && refusals+=('locked/x.bin' 'locked: the folder cannot be written to.')
full_of_names full && refusals+=('full/x.bin' 'There is not enough disk space.')
for ((i = 0; i < ${#refusals[@]}; i += 2)); do
  expect_exit 1 page <<<"[\"RawDownloadFile\", \"http://cloud.example/files/$sha\", \"3000000\", \"n\", \"t\", \"${refusals[i]}\"]"
  expect_text out '"result":24000002'
  expect_text err "${refusals[i + 1]}"
  expect_no_text out 'PXCLIENT_AddDownloadTask'
done
[[ $(<afile) == mine && -z $(ls -A adir) && -z $(ls -A locked) ]] || fail "a refused target was written"

# The disk page's bridge counts its arguments from the other end.
expect_exit 0 page --disk <<<'["MsgBox_Alert", "Title", "Said by the disk page", 1]'
expect_text err 'Said by the disk page'

expect_exit 2 page <<<'["GetVersion"'
expect_exit 2 page --nonsense </dev/null
