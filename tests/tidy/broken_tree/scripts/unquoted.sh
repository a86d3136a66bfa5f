#!/usr/bin/env bash
# A path with a space would split here.
file=$1
rm $file
