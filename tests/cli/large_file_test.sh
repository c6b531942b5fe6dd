# A gibibyte, up and down.
source "$(dirname "$0")/support.sh"

head -c 1G /dev/urandom >large.bin
expect_exit 0 upload large.bin
expect_exit 0 --user 10002 download --to in
cmp large.bin in/large.bin
