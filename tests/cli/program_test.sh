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
