source "$(dirname "$0")/support.sh"

expect_exit 0 classes
expect_text out '{B35FABC6-39CB-4388-9D61-38B4605CE61A} ok'

for bad in '' 'nonsense' '--nonsense classes' '--user bob classes' '--rate 0 classes' '--rate' \
  'classes more'; do
  expect_exit 2 $bad
  [[ ! -s out && $(wc -l <err) == 1 ]] || fail "'$bad' should give one line on standard error"
done

exports=$(x86_64-w64-mingw32-objdump -p "$(dirname "$program")/Stashbay.dll" |
  sed -n "/Ordinal.Name Pointer/,/^$/s/^\s*\[ *[0-9]*\] //p" | xargs)
[[ $exports == 'DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer' ]] ||
  fail "the DLL exports: $exports"

# A home that cannot hold what the host keeps is refused in words before anything starts on it.
echo mine >file
mkdir locked
refusals=('file' 'file: it is a file, not a folder'
  'file/home' 'file/home: a file stands where its folder should be')
lock locked && refusals+=('locked' 'locked: the folder cannot be written to'
  'locked/home' 'locked/home: its folder cannot be written to')
for ((i = 0; i < ${#refusals[@]}; i += 2)); do
  expect_exit 2 --home "${refusals[i]}" classes
  expect_text err "--home ${refusals[i + 1]}"
  [[ ! -s out ]] || fail "--home ${refusals[i]} started"
done
[[ $(<file) == mine && -z $(ls -A locked) ]] || fail "a refused home was written to"
expect_exit 0 --home new/home classes
[[ -d new/home ]] || fail "a home that was not there was not made"
