# A download that is killed part-way goes on in the next run.
source "$(dirname "$0")/support.sh"

{ printf A; head -c 8000000 /dev/urandom; } >big.bin
expect_exit 0 offer big.bin big.bin

"$STASHBAY_WINE" "$program" --home home --rate 100000 download --to in >out 2>err &
until (($(stat -c %s in/big.tmp 2>/dev/null || echo 0) > 100000)); do
  kill -0 $! || fail "the download ended before it could be killed"
  sleep 0.1
done
kill -9 $!
wait $! || true
[[ ! -e in/big.bin ]] || fail "the target exists half-written"

# The mark survives only if the first bytes are not fetched again.
printf B | dd of=in/big.tmp conv=notrunc status=none
expect_exit 0 download --to in
[[ $(ls in) == big.bin && $(head -c 1 in/big.bin) == B ]] || fail "it did not resume"
cmp --ignore-initial=1 big.bin in/big.bin
